# libpng and libjpeg for JUCE's image loaders in the Windows build. Debian ships them for MinGW only
# as source packages, so the first configuration fetches those and cross-builds them into the build
# folder; later configurations find them there and fetch and build nothing.
set(BRINDLE_THIRD_PARTY_DIR ${CMAKE_BINARY_DIR}/third-party)
set(BRINDLE_THIRD_PARTY_PREFIX ${BRINDLE_THIRD_PARTY_DIR}/install)

function(brindle_run_step log)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_FILE ${log} ERROR_FILE ${log}.errors)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Failed: ${ARGN}\nSee ${log} and ${log}.errors")
    endif()
endfunction()

# Configures, builds and installs one fetched source package with this build's toolchain.
function(brindle_cross_build_source package)
    file(GLOB source_dir LIST_DIRECTORIES true ${BRINDLE_THIRD_PARTY_DIR}/sources/${package}-*)
    set(build_dir ${BRINDLE_THIRD_PARTY_DIR}/build/${package})
    set(log ${BRINDLE_THIRD_PARTY_DIR}/${package})
    message(STATUS "Cross-building ${source_dir}")
    brindle_run_step(${log}-configure.log ${CMAKE_COMMAND} -S ${source_dir} -B ${build_dir} -G ${CMAKE_GENERATOR}
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX=${BRINDLE_THIRD_PARTY_PREFIX} ${ARGN})
    brindle_run_step(${log}-build.log ${CMAKE_COMMAND} --build ${build_dir} --parallel)
    brindle_run_step(${log}-install.log ${CMAKE_COMMAND} --install ${build_dir})
endfunction()

if(NOT EXISTS ${BRINDLE_THIRD_PARTY_DIR}/sources)
    file(MAKE_DIRECTORY ${BRINDLE_THIRD_PARTY_DIR}/fetch)
    message(STATUS "Fetching the source packages of libpng and libjpeg")
    brindle_run_step(${BRINDLE_THIRD_PARTY_DIR}/fetch.log
        ${CMAKE_CURRENT_LIST_DIR}/fetch-debian-sources.sh ${BRINDLE_THIRD_PARTY_DIR}/fetch libpng1.6 libjpeg-turbo)
    # Renamed only once complete, so an interrupted fetch starts again.
    file(RENAME ${BRINDLE_THIRD_PARTY_DIR}/fetch ${BRINDLE_THIRD_PARTY_DIR}/sources)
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
