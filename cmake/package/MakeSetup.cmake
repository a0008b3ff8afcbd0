# Makes the installer from the zip's files, so that it installs what the zip holds byte for byte:
# each strip of a Windows binary writes a new time stamp into it.
#   cmake -DZIP=... -DFILES=FOLDER -DMAKENSIS=... -DSCRIPT=Brindle.nsi -P MakeSetup.cmake
if(NOT MAKENSIS)
    message(FATAL_ERROR "makensis not found: install Debian's nsis")
endif()
file(REMOVE_RECURSE ${FILES})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${FILES})
execute_process(COMMAND ${MAKENSIS} -V2 ${SCRIPT} COMMAND_ERROR_IS_FATAL ANY)
