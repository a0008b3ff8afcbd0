# Run by CPack on each Debian package it made (CPACK_POST_BUILD_SCRIPTS). CPack 3.25 adds a
# postinst and a postrm that run ldconfig whenever a shared object lies one folder below
# /usr/lib, as /usr/lib/vst/Brindle.so does, and has no setting against it. Plug-ins are not
# the dynamic linker's libraries: the package is rebuilt without the two scripts, so that dpkg
# runs nothing, and it installs into any root as any user.

cmake_policy(PUSH)
cmake_policy(VERSION 3.22)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

    foreach(script postinst postrm)
        set(path ${tree}/DEBIAN/${script})
        if(NOT EXISTS ${path})
            continue()
        endif()
        # A script that does more came from the project: stop rather than drop it.
        file(STRINGS ${path} lines)
        list(FILTER lines EXCLUDE
             REGEX "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|[\t ]*ldconfig|fi|)$")
        if(lines)
            message(FATAL_ERROR "${script} of ${package} does more than run ldconfig: ${lines}")
        endif()
        file(REMOVE ${path})
    endforeach()

    # Every file of the package is data and every folder 0755, whatever umask unpacked them.
    file(CHMOD_RECURSE ${tree} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                               WORLD_EXECUTE)
    execute_process(COMMAND dpkg-deb --root-owner-group -Z${CPACK_DEBIAN_COMPRESSION_TYPE}
                            --build ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()

cmake_policy(POP)
