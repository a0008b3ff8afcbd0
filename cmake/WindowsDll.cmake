# Brindle.dll for 64-bit Windows hosts: the Linux library's sources and JUCE, cross-built with
# cmake/mingw-w64-x86_64.cmake, and a Windows host test program that wine runs.

target_link_libraries(brindle_core PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB)
# JUCE's own notice that its MinGW build draws text with GDI rather than DirectWrite.
set_source_files_properties(${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp PROPERTIES COMPILE_OPTIONS -Wno-cpp)

# The runtimes are linked in, so that the DLL needs nothing beside Windows' own libraries.
set(BRINDLE_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
target_link_options(Brindle PRIVATE ${BRINDLE_STATIC_RUNTIME})
