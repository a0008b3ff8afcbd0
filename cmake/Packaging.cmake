# What users install: on Linux a Debian package of the four plug-in formats and brindle-host, on
# Windows a zip of Brindle.dll, Brindle.clap, the Brindle.vst3 bundle and the factory presets, and
# an installer of the same files. `cmake --build BUILD --target brindle_dist` makes them in
# BUILD/dist, the packages with CPack, the installer with makensis.
# Every rule is of one component, so that install rules of other projects built here (none
# today) never end up in a package.

brindle_identity_constant(BRINDLE_VENDOR vendor)
brindle_identity_constant(BRINDLE_WEB_ADDRESS webAddress)
brindle_identity_constant(BRINDLE_CONTACT contactAddress)
brindle_identity_constant(BRINDLE_PRESETS_FOLDER presetsFolderName)
set(BRINDLE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/dist)
set(BRINDLE_PACKAGE_FILES ${PROJECT_SOURCE_DIR}/cmake/package)
# Shared objects are not programs: 0644, as Debian's policy has them.
set(BRINDLE_FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(BRINDLE_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
# The folders install() makes on its way, whatever the umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${BRINDLE_DIRECTORY_PERMISSIONS})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${BRINDLE_DIRECTORY_PERMISSIONS})

if(WIN32)
    install(TARGETS Brindle BrindleClap LIBRARY DESTINATION . PERMISSIONS ${BRINDLE_FILE_PERMISSIONS}
            COMPONENT brindle)
    # The Windows bundle holds its binary only, in Contents/x86_64-win.
    get_filename_component(vst3_bundle_name ${BRINDLE_VST3_BUNDLE} NAME)
    install(TARGETS BrindleFormats_VST3
            LIBRARY DESTINATION "${vst3_bundle_name}/$<PATH:RELATIVE_PATH,$<TARGET_FILE_DIR:BrindleFormats_VST3>,${BRINDLE_VST3_BUNDLE}>"
            PERMISSIONS ${BRINDLE_FILE_PERMISSIONS} COMPONENT brindle)
    install(DIRECTORY presets/ DESTINATION presets COMPONENT brindle FILES_MATCHING PATTERN "*.xml")
    # The .vstpreset files are the native build's: they are written through a loaded Brindle.vst3,
    # which this build cannot run, and their component state is the same bytes on both platforms.
    # They sit in the zip as in the shared folder, %PROGRAMDATA%\VST3 Presets, where hosts look.
    set(BRINDLE_NATIVE_BUILD_DIR "" CACHE PATH
        "The native build folder whose VST3Presets/ the zip takes (build.sh passes it)")
    set(native_presets ${BRINDLE_NATIVE_BUILD_DIR}/VST3Presets)
    set(BRINDLE_ZIP_VST3_PRESETS "VST3 Presets/${BRINDLE_VENDOR}/${BRINDLE_NAME}")
    set(missing)
    foreach(label IN LISTS BRINDLE_FACTORY_PRESET_LABELS)
        if(NOT EXISTS "${native_presets}/${label}.vstpreset")
            list(APPEND missing "${label}.vstpreset")
        endif()
    endforeach()
    set(how "Build the native tree first, then pass its folder, as ./build.sh --windows does: -DBRINDLE_NATIVE_BUILD_DIR=/path/to/build")
    if(NOT BRINDLE_NATIVE_BUILD_DIR)
        message(FATAL_ERROR "The Windows zip takes the VST3 preset files from the native build, "
                "but BRINDLE_NATIVE_BUILD_DIR is not set. ${how}")
    elseif(missing)
        list(JOIN missing ", " missing)
        message(FATAL_ERROR "The Windows zip takes the VST3 preset files from the native build, "
                "but ${native_presets} lacks ${missing}. ${how}")
    endif()
    # Copied into this tree, so that a native rebuild of a preset reaches the next zip.
    set(vst3_presets)
    foreach(label IN LISTS BRINDLE_FACTORY_PRESET_LABELS)
        set(preset "${BRINDLE_VST3_PRESETS}/${label}.vstpreset")
        add_custom_command(OUTPUT ${preset}
            COMMAND ${CMAKE_COMMAND} -E copy "${native_presets}/${label}.vstpreset" ${preset}
            DEPENDS "${native_presets}/${label}.vstpreset"
            VERBATIM)
        list(APPEND vst3_presets ${preset})
    endforeach()
    add_custom_target(brindle_vst3_presets ALL DEPENDS ${vst3_presets})
    install(FILES ${vst3_presets} DESTINATION ${BRINDLE_ZIP_VST3_PRESETS}
            PERMISSIONS ${BRINDLE_FILE_PERMISSIONS} COMPONENT brindle)
    # Notepad before Windows 10 shows a file with bare line feeds as one line.
    configure_file(${BRINDLE_PACKAGE_FILES}/README.txt.in ${CMAKE_BINARY_DIR}/package/README.txt
                   @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION . COMPONENT brindle)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME Brindle-${PROJECT_VERSION}-windows-x64)
    # The files sit at the top of the archive, since Windows' "Extract All" makes a folder itself.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(BRINDLE_PACKAGE_FILE ${BRINDLE_PACKAGE_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
    set(packaged Brindle BrindleClap BrindleFormats_VST3 brindle_vst3_presets)

    # The installer holds the zip's files, but puts the plug-ins in the folders hosts scan; CPack's
    # NSIS generator would put every file in one install folder, so the script is our own.
    set(BRINDLE_SETUP_FILES ${CMAKE_BINARY_DIR}/setup-files)
    set(BRINDLE_SETUP_FILE ${BRINDLE_PACKAGE_DIR}/Brindle-${PROJECT_VERSION}-setup.exe)
    # The licence page shows the copyright file the Debian package ships, with Windows line ends.
    set(BRINDLE_SETUP_LICENCE ${CMAKE_BINARY_DIR}/package/copyright.txt)
    file(READ ${BRINDLE_PACKAGE_FILES}/copyright licence)
    string(REPLACE "\n" "\r\n" licence "${licence}")
    file(WRITE ${BRINDLE_SETUP_LICENCE} "${licence}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRINDLE_PACKAGE_FILES}/copyright)
    set(BRINDLE_SETUP_PRESETS)
    foreach(name IN LISTS BRINDLE_FACTORY_PRESET_NAMES)
        string(APPEND BRINDLE_SETUP_PRESETS "    !insertmacro InstallEditorPreset \"${name}.xml\"\n")
    endforeach()
    foreach(label IN LISTS BRINDLE_FACTORY_PRESET_LABELS)
        string(APPEND BRINDLE_SETUP_PRESETS "    !insertmacro InstallVst3Preset \"${label}.vstpreset\"\n")
    endforeach()
    set(BRINDLE_SETUP_SCRIPT ${CMAKE_BINARY_DIR}/package/Brindle.nsi)
    configure_file(${BRINDLE_PACKAGE_FILES}/Brindle.nsi.in ${BRINDLE_SETUP_SCRIPT} @ONLY)
    find_program(BRINDLE_MAKENSIS makensis)
    # Run after CPack made the zip, by brindle_dist and by the tests.
    set(BRINDLE_MAKE_SETUP ${CMAKE_COMMAND} -DZIP=${BRINDLE_PACKAGE_FILE} -DFILES=${BRINDLE_SETUP_FILES}
        -DMAKENSIS=${BRINDLE_MAKENSIS} -DSCRIPT=${BRINDLE_SETUP_SCRIPT} -P ${BRINDLE_PACKAGE_FILES}/MakeSetup.cmake)
else()
    # The binaries go through install(TARGETS), whose copies CPack strips; the bundles' other
    # files, the Turtle that JUCE's VST3 helper and our configure step write, are copied as the
    # build left them.
    install(TARGETS Brindle LIBRARY DESTINATION lib/vst PERMISSIONS ${BRINDLE_FILE_PERMISSIONS}
            COMPONENT brindle)
    install(TARGETS BrindleClap LIBRARY DESTINATION lib/clap PERMISSIONS ${BRINDLE_FILE_PERMISSIONS}
            COMPONENT brindle)

    set(formats VST3 LV2)
    set(bundle_targets BrindleFormats_VST3 BrindleLv2)
    foreach(format target IN ZIP_LISTS formats bundle_targets)
        string(TOLOWER ${format} lower)
        set(bundle ${BRINDLE_${format}_BUNDLE})
        get_filename_component(bundle_name ${bundle} NAME)
        # Where in the bundle the binary is: Contents/x86_64-linux for VST3, the top for LV2.
        set(inside "$<PATH:RELATIVE_PATH,$<TARGET_FILE_DIR:${target}>,${bundle}>")
        install(DIRECTORY ${bundle} DESTINATION lib/${lower} COMPONENT brindle
                FILE_PERMISSIONS ${BRINDLE_FILE_PERMISSIONS}
                DIRECTORY_PERMISSIONS ${BRINDLE_DIRECTORY_PERMISSIONS}
                PATTERN "*.so" EXCLUDE)
        install(TARGETS ${target} LIBRARY DESTINATION lib/${lower}/${bundle_name}/${inside}
                PERMISSIONS ${BRINDLE_FILE_PERMISSIONS} COMPONENT brindle)
    endforeach()

    install(DIRECTORY presets/ DESTINATION share/brindle/presets COMPONENT brindle
            FILES_MATCHING PATTERN "*.xml")
    # Where VST3 hosts look for the presets of every user.
    install(DIRECTORY ${BRINDLE_VST3_PRESETS}/ DESTINATION share/vst3/presets/${BRINDLE_VENDOR}/${BRINDLE_NAME}
            COMPONENT brindle FILE_PERMISSIONS ${BRINDLE_FILE_PERMISSIONS}
            DIRECTORY_PERMISSIONS ${BRINDLE_DIRECTORY_PERMISSIONS} FILES_MATCHING PATTERN "*.vstpreset")

    # A package whose version has no Debian revision is a native one, whose changelog Debian
    # keeps as changelog.gz; its newest entry must name the version packaged.
    set(changelog ${BRINDLE_PACKAGE_FILES}/changelog)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    file(STRINGS ${changelog} newest LIMIT_COUNT 1)
    if(NOT newest MATCHES "^brindle \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "The newest entry of ${changelog} is not for ${PROJECT_VERSION}: ${newest}")
    endif()
    # gzip -9n, as Debian wants it: the best compression, and no name or time in the header.
    find_program(BRINDLE_GZIP gzip REQUIRED)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
    execute_process(COMMAND ${BRINDLE_GZIP} -9nc ${changelog}
                    OUTPUT_FILE ${CMAKE_BINARY_DIR}/package/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${BRINDLE_PACKAGE_FILES}/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
            DESTINATION share/doc/brindle COMPONENT brindle)

    # The command-line host, with the manual page help2man makes from its --help and --version.
    install(TARGETS brindle-host RUNTIME DESTINATION bin COMPONENT brindle)
    find_program(BRINDLE_HELP2MAN help2man REQUIRED)
    # Dated as the newest changelog entry, not the day of the build, so that it builds the same.
    file(STRINGS ${changelog} released REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" released "${released}")
    execute_process(COMMAND date --date=${released} +%s OUTPUT_VARIABLE released_epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(manual ${CMAKE_BINARY_DIR}/package/brindle-host.1)
    add_custom_command(OUTPUT ${manual}.gz
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${released_epoch}
                ${BRINDLE_HELP2MAN} --no-info --section=1
                "--name=run a VST 2.4 plug-in from the command line" --output=${manual}
                $<TARGET_FILE:brindle-host>
        COMMAND ${BRINDLE_GZIP} -9nf ${manual}
        DEPENDS brindle-host
        COMMENT "Making the manual page of brindle-host"
        VERBATIM)
    add_custom_target(brindle_host_manual ALL DEPENDS ${manual}.gz)
    install(FILES ${manual}.gz DESTINATION share/man/man1 COMPONENT brindle)

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_PACKAGE_NAME brindle)
    # brindle_VERSION_ARCH.deb, with ARCH as dpkg names this machine's.
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE BRINDLE_DEB_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BRINDLE_DEB_ARCHITECTURE})
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION sound)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BRINDLE_WEB_ADDRESS})
    # dpkg-shlibdeps reads the libraries the binaries link and writes Depends; what they open by
    # name and the font the editor draws in join it after (cmake/package/RunTimeDepends.cmake).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    brindle_string_constant(CPACK_BRINDLE_EDITOR_TYPEFACE
                            ${PROJECT_SOURCE_DIR}/toolkit/MetallicLookAndFeel.h typefaceName)
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
    set(CPACK_POST_BUILD_SCRIPTS ${BRINDLE_PACKAGE_FILES}/FinishDebianPackage.cmake)
    set(BRINDLE_PACKAGE_FILE
        ${BRINDLE_PACKAGE_DIR}/brindle_${PROJECT_VERSION}_${BRINDLE_DEB_ARCHITECTURE}.deb)
    set(packaged Brindle BrindleFormats_VST3 BrindleLv2 BrindleClap brindle_vst3_presets brindle-host
                 brindle_host_manual)
endif()

set(CPACK_PACKAGE_NAME brindle)
set(CPACK_PACKAGE_VENDOR ${BRINDLE_VENDOR})
set(CPACK_PACKAGE_CONTACT "${BRINDLE_VENDOR} <${BRINDLE_CONTACT}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo 2x2 matrix effect plug-in (VST 2.4, VST3, LV2, CLAP)")
set(CPACK_PACKAGE_DESCRIPTION
    "Brindle mixes the two input channels of a stereo signal into its two output
channels through four coefficients, a 2x2 matrix: channel swaps, mono folds,
polarity flips, mid/side encoding and decoding, or any exact custom mix. It
adds no latency, and hosts keep its state in their projects.

This package holds the plug-in for hosts that load VST 2.4 plug-ins from
/usr/lib/vst, VST3 plug-ins from /usr/lib/vst3, LV2 plug-ins from
/usr/lib/lv2 or CLAP plug-ins from /usr/lib/clap, and its factory presets in
/usr/share/brindle/presets, and as VST3 presets in /usr/share/vst3/presets.
It also holds brindle-host, a command-line host that runs the VST 2.4
plug-in over WAV files and reads and writes its state.")
set(CPACK_COMPONENTS_ALL brindle)
set(CPACK_STRIP_FILES ON)
# The package lands in dist/, with CPack's work folder beside it.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_OUTPUT_FILE_PREFIX ${BRINDLE_PACKAGE_DIR})
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

set(make_packages COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
if(WIN32)
    list(APPEND make_packages COMMAND ${BRINDLE_MAKE_SETUP})
endif()
add_custom_target(brindle_dist ${make_packages}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Packaging into ${BRINDLE_PACKAGE_DIR}"
    VERBATIM USES_TERMINAL)
add_dependencies(brindle_dist ${packaged})
