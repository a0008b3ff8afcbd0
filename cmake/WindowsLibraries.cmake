# expat for the state reader and libpng and libjpeg for JUCE's image loaders in the Windows build.
# Debian ships them for MinGW only as source packages, so the first configuration fetches those and
# cross-builds them into the build folder; later configurations find them there and fetch and build
# nothing.
set(BRINDLE_THIRD_PARTY_DIR ${CMAKE_BINARY_DIR}/third-party)
set(BRINDLE_THIRD_PARTY_PREFIX ${BRINDLE_THIRD_PARTY_DIR}/install)

function(brindle_run_step log)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_FILE ${log} ERROR_FILE ${log}.errors)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Failed: ${ARGN}\nSee ${log} and ${log}.errors")
    endif()
endfunction()

# Configures, builds and installs one fetched source package with this build's toolchain.
# SOURCE_SUBDIR names the folder of the package's CMake project where it is not the top one.
function(brindle_cross_build_source package)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" SOURCE_SUBDIR "")
    file(GLOB source_dir LIST_DIRECTORIES true ${BRINDLE_THIRD_PARTY_DIR}/sources/${package}-*)

    if(arg_SOURCE_SUBDIR)
        set(source_dir ${source_dir}/${arg_SOURCE_SUBDIR})
    endif()

    set(build_dir ${BRINDLE_THIRD_PARTY_DIR}/build/${package})
    set(log ${BRINDLE_THIRD_PARTY_DIR}/${package})
    message(STATUS "Cross-building ${source_dir}")
    brindle_run_step(${log}-configure.log ${CMAKE_COMMAND} -S ${source_dir} -B ${build_dir} -G ${CMAKE_GENERATOR}
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX=${BRINDLE_THIRD_PARTY_PREFIX} ${arg_UNPARSED_ARGUMENTS})
    brindle_run_step(${log}-build.log ${CMAKE_COMMAND} --build ${build_dir} --parallel)
    brindle_run_step(${log}-install.log ${CMAKE_COMMAND} --install ${build_dir})
endfunction()

# Fetches each source package that the build folder does not hold yet.
function(brindle_fetch_sources)
    foreach(package ${ARGN})
        set(fetch_dir ${BRINDLE_THIRD_PARTY_DIR}/fetch/${package})
        file(GLOB fetched LIST_DIRECTORIES true ${BRINDLE_THIRD_PARTY_DIR}/sources/${package}-*)

        if(NOT fetched)
            message(STATUS "Fetching the source package of ${package}")
            file(REMOVE_RECURSE ${fetch_dir})
            file(MAKE_DIRECTORY ${fetch_dir} ${BRINDLE_THIRD_PARTY_DIR}/sources)
            brindle_run_step(${BRINDLE_THIRD_PARTY_DIR}/fetch-${package}.log
                ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fetch-debian-sources.sh ${fetch_dir} ${package})
            # Moved only once complete, so an interrupted fetch starts again.
            file(GLOB unpacked LIST_DIRECTORIES true ${fetch_dir}/${package}-*)
            get_filename_component(name ${unpacked} NAME)
            file(RENAME ${unpacked} ${BRINDLE_THIRD_PARTY_DIR}/sources/${name})
        endif()
    endforeach()
endfunction()

brindle_fetch_sources(expat libpng1.6 libjpeg-turbo)

if(NOT EXISTS ${BRINDLE_THIRD_PARTY_PREFIX}/lib/libexpat.a)
    # The security fixes in Debian's expat test XML_DTD == 1, which the CMake template defines empty.
    file(GLOB expat_source LIST_DIRECTORIES true ${BRINDLE_THIRD_PARTY_DIR}/sources/expat-*)
    set(expat_config ${expat_source}/expat/expat_config.h.cmake)
    file(READ ${expat_config} text)
    string(REPLACE "#cmakedefine XML_DTD\n" "#cmakedefine XML_DTD 1\n" text "${text}")
    file(WRITE ${expat_config} "${text}")
    brindle_cross_build_source(expat SOURCE_SUBDIR expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF)
endif()

if(NOT EXISTS ${BRINDLE_THIRD_PARTY_PREFIX}/lib/libpng16.a)
    brindle_cross_build_source(libpng1.6 -DPNG_SHARED=OFF -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
        -DZLIB_USE_STATIC_LIBS=ON)
endif()

if(NOT EXISTS ${BRINDLE_THIRD_PARTY_PREFIX}/lib/libjpeg.a)
    brindle_cross_build_source(libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF)
    # JUCE's loader reads libjpeg's internal header as well, and declares libjpeg inside a namespace of
    # its own, where the Windows boolean typedef must not be skipped for the one in rpcndr.h.
    file(GLOB jpeg_source LIST_DIRECTORIES true ${BRINDLE_THIRD_PARTY_DIR}/sources/libjpeg-turbo-*)
    file(COPY ${jpeg_source}/jpegint.h DESTINATION ${BRINDLE_THIRD_PARTY_PREFIX}/include)
    set(jconfig ${BRINDLE_THIRD_PARTY_PREFIX}/include/jconfig.h)
    file(READ ${jconfig} text)
    string(REGEX REPLACE "#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;)\n#endif" "\\1" text "${text}")
    if(text MATCHES "__RPCNDR_H__")
        message(FATAL_ERROR "${jconfig} still guards its boolean typedef")
    endif()
    file(WRITE ${jconfig} "${text}")
endif()

list(APPEND CMAKE_FIND_ROOT_PATH ${BRINDLE_THIRD_PARTY_PREFIX})
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(EXPAT REQUIRED)
# A static expat's header must not declare its functions as imported from a DLL.
set_property(TARGET EXPAT::EXPAT APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
