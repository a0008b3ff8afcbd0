# The factory presets: presets/NAME.xml holds each one's state, and this table its label, the name
# every host's preset menu shows. Every other form of a preset is made from these two.
#   BRINDLE_FACTORY_PRESET_NAMES   the file names without .xml, in the table's order
#   BRINDLE_FACTORY_PRESET_LABELS  their labels, in the same order
set(BRINDLE_FACTORY_PRESET_TABLE
    identity "Identity"
    swap "Swap"
    mono "Mono"
    left-only "Left Only"
    right-only "Right Only"
    mid-side-encode "Mid-Side Encode"
    mid-side-decode "Mid-Side Decode"
    polarity-left "Polarity Left"
    polarity-right "Polarity Right"
    polarity-both "Polarity Both")

set(BRINDLE_FACTORY_PRESET_NAMES)
set(BRINDLE_FACTORY_PRESET_LABELS)
list(LENGTH BRINDLE_FACTORY_PRESET_TABLE count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
    math(EXPR next "${index} + 1")
    list(GET BRINDLE_FACTORY_PRESET_TABLE ${index} name)
    list(GET BRINDLE_FACTORY_PRESET_TABLE ${next} label)
    list(APPEND BRINDLE_FACTORY_PRESET_NAMES ${name})
    list(APPEND BRINDLE_FACTORY_PRESET_LABELS "${label}")
endforeach()

# A preset file without a label, or a label without its file, stops the build.
file(GLOB files RELATIVE ${PROJECT_SOURCE_DIR}/presets ${PROJECT_SOURCE_DIR}/presets/*.xml)
list(TRANSFORM files REPLACE "\\.xml$" "")
set(listed ${BRINDLE_FACTORY_PRESET_NAMES})
list(SORT files)
list(SORT listed)
if(NOT files STREQUAL listed)
    message(FATAL_ERROR "cmake/FactoryPresets.cmake labels ${listed}, but presets/ holds ${files}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/presets)
