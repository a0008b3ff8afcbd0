# Brindle.lv2's editor in the lilv host as Carla runs it: embedded in a host frame that passes the
# focus on, under each window manager, driven by real X input from xdotool (and xclip for the
# clipboard).
target_sources(brindle_lv2_tests PRIVATE ClipboardOwner.cpp Lv2EditorTest.cpp WindowManager.cpp)

# The same editor on a fresh bare display, in a process without an X error handler; the host
# stays free of JUCE, as such hosts are.
target_sources(brindle_bare_display_tests PRIVATE Lv2BareDisplayTest.cpp)
target_compile_definitions(brindle_bare_display_tests PRIVATE BRINDLE_LV2_BUNDLE="${BRINDLE_LV2_BUNDLE}")
target_link_libraries(brindle_bare_display_tests PRIVATE lv2_test_host)
add_dependencies(brindle_bare_display_tests BrindleLv2)
brindle_add_bare_display_test(Lv2 "BareDisplayLv2.*")
