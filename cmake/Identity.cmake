# A string constant of core/BrindleIdentity.h, where the version and the names and IDs hosts
# store are kept; usable before project().
set(BRINDLE_IDENTITY_HEADER ${CMAKE_CURRENT_LIST_DIR}/../core/BrindleIdentity.h)

function(brindle_identity_constant out name)
    file(STRINGS ${BRINDLE_IDENTITY_HEADER} line REGEX "constexpr const char\\* ${name} = \"")
    string(REGEX REPLACE ".*\"(.*)\".*" "\\1" value "${line}")
    if(value STREQUAL "")
        message(FATAL_ERROR "BrindleIdentity::${name} not found")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
