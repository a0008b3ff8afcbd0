# dpkg-shlibdeps writes Depends from the libraries the binaries link. JUCE opens X11's libraries
# by name with dlopen, which it cannot see, and the editor draws in a font file: each such file
# joins Depends as the package that holds it on this machine, with the version its shlibs file
# asks for, and Dpkg::Deps merges the two lists.

# The sonames an ELF file names among its strings but does not link: those it opens itself.
function(brindle_opened_sonames out binary)
    file(STRINGS ${binary} named REGEX "^lib[A-Za-z0-9_+-]+\\.so\\.[0-9]+$")
    execute_process(COMMAND readelf --wide --dynamic ${binary} OUTPUT_VARIABLE dynamic
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
    list(TRANSFORM needed REPLACE ".*\\[(.*)\\]" "\\1")
    if(named AND needed)
        list(REMOVE_ITEM named ${needed})
    endif()
    list(REMOVE_DUPLICATES named)
    set(${out} ${named} PARENT_SCOPE)
endfunction()

# The package that holds a file on this machine, as dpkg names it (with :ARCH when Multi-Arch).
function(brindle_owner_of out pattern)
    execute_process(COMMAND dpkg-query --search ${pattern} OUTPUT_VARIABLE owners RESULT_VARIABLE failed
                    ERROR_QUIET)
    if(failed)
        message(FATAL_ERROR "No package on this machine holds ${pattern}, which the package's "
                "binaries need: install it, or the package's Depends cannot name it")
    endif()
    string(REGEX MATCH "^[^,:]+(:[a-z0-9]+)?" owner "${owners}")
    set(${out} ${owner} PARENT_SCOPE)
endfunction()

# The relation that provides a soname: its package's shlibs entry, else the bare package.
function(brindle_relation_for_soname out soname)
    brindle_owner_of(owner "*/${soname}")
    string(REGEX REPLACE ":.*" "" relation ${owner})
    string(REGEX MATCH "^(.+)\\.so\\.([0-9]+)$" parts ${soname})
    set(version ${CMAKE_MATCH_2})
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" library "${CMAKE_MATCH_1}")
    execute_process(COMMAND dpkg-query --control-show ${owner} shlibs OUTPUT_VARIABLE shlibs
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND "\n${shlibs}" MATCHES "\n${library} ${version} ([^\n]+)")
        set(relation "${CMAKE_MATCH_1}")
    endif()
    set(${out} "${relation}" PARENT_SCOPE)
endfunction()

# The package of the family's file as fontconfig matches it: its regular face, the one JUCE opens
# for text drawn in the family. Where the system's font caches are older than their folders,
# fontconfig writes caches of its own, into the cache folder given rather than the user's home.
function(brindle_relation_for_typeface out family cache)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${cache}
                            fc-match --format=%{family}\n%{file} ${family}
                    OUTPUT_VARIABLE match COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n.*" "" families "${match}")
    string(REGEX REPLACE "^[^\n]*\n" "" file "${match}")
    string(REPLACE "," ";" families "${families}")
    if(NOT family IN_LIST families)
        message(FATAL_ERROR "The editor draws in ${family}, which this machine lacks "
                "(fontconfig offers ${match})")
    endif()
    brindle_owner_of(owner ${file})
    string(REGEX REPLACE ":.*" "" relation ${owner})
    set(${out} ${relation} PARENT_SCOPE)
endfunction()

# brindle_add_run_time_depends(TREE TYPEFACE CACHE): TREE is a package unpacked by dpkg-deb
# --raw-extract, CACHE a folder outside it for the tools' caches.
function(brindle_add_run_time_depends tree typeface cache)
    set(sonames)
    file(GLOB_RECURSE files LIST_DIRECTORIES false ${tree}/usr/*)
    foreach(file IN LISTS files)
        file(READ ${file} magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            brindle_opened_sonames(opened ${file})
            list(APPEND sonames ${opened})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES sonames)

    set(relations)
    foreach(soname IN LISTS sonames)
        brindle_relation_for_soname(relation ${soname})
        list(APPEND relations "${relation}")
    endforeach()
    brindle_relation_for_typeface(relation ${typeface} ${cache})
    list(APPEND relations ${relation})
    list(JOIN relations ", " relations)
    message(STATUS "Depends gains what the binaries open and the editor's font: ${relations}")

    execute_process(COMMAND perl -MDpkg::Control -MDpkg::Deps -e [[
        my ($path, $extra) = @ARGV;
        my $control = Dpkg::Control->new(type => CTRL_PKG_DEB);
        $control->load($path);
        my $depends = deps_parse(join(', ', grep { $_ } $control->{Depends}, $extra));
        $depends->simplify_deps(Dpkg::Deps::KnownFacts->new());
        $control->{Depends} = $depends->output();
        $control->save($path);
    ]] ${tree}/DEBIAN/control "${relations}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
