# A string constant of core/BrindleIdentity.h, where the version and the names and IDs hosts
# store are kept; usable before project().
set(BRINDLE_IDENTITY_HEADER ${CMAKE_CURRENT_LIST_DIR}/../core/BrindleIdentity.h)

function(brindle_identity_constant out name)
    brindle_string_constant(value ${BRINDLE_IDENTITY_HEADER} ${name})
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A constant `constexpr const char* NAME = "..."` of a header.
function(brindle_string_constant out header name)
    file(STRINGS ${header} line REGEX "constexpr const char\\* ${name} = \"")
    string(REGEX REPLACE ".*\"(.*)\".*" "\\1" value "${line}")
    if(value STREQUAL "")
        message(FATAL_ERROR "${name} not found in ${header}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
