# CPack 3.25 adds a postinst and a postrm that run ldconfig whenever a shared object lies one
# folder below /usr/lib, as /usr/lib/vst/Brindle.so does, and has no setting against it. Plug-ins
# are not the dynamic linker's libraries: the two scripts leave the package, so that dpkg runs
# nothing, and it installs into any root as any user.

# brindle_remove_ldconfig_scripts(TREE PACKAGE): TREE is PACKAGE unpacked by dpkg-deb --raw-extract.
function(brindle_remove_ldconfig_scripts tree package)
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
endfunction()
