# Run by CPack on each Debian package it made (CPACK_POST_BUILD_SCRIPTS): the package is unpacked,
# loses CPack's ldconfig scripts, gains the run-time Depends dpkg-shlibdeps cannot see, gets its
# permissions set, and is built again.

cmake_policy(PUSH)
cmake_policy(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/WithoutLdconfigScripts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/RunTimeDepends.cmake)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/finished)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    brindle_remove_ldconfig_scripts(${tree} ${package})
    brindle_add_run_time_depends(${tree} ${CPACK_BRINDLE_EDITOR_TYPEFACE} ${CPACK_TOPLEVEL_DIRECTORY}/cache)

    # Every file of the package is data but the programs, and every folder 0755, whatever umask
    # unpacked them.
    file(CHMOD_RECURSE ${tree} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                               WORLD_EXECUTE)
    file(GLOB programs ${tree}/usr/bin/*)
    if(programs)
        file(CHMOD ${programs} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                           WORLD_READ WORLD_EXECUTE)
    endif()
    execute_process(COMMAND dpkg-deb --root-owner-group -Z${CPACK_DEBIAN_COMPRESSION_TYPE}
                            --build ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()

cmake_policy(POP)
