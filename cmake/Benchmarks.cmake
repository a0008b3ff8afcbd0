# Google Benchmark programs.

find_package(benchmark REQUIRED)

add_executable(brindle_bench bench/BindingBench.cpp bench/ProcessBlockBench.cpp)
target_compile_options(brindle_bench PRIVATE ${BRINDLE_WARNINGS})
target_link_libraries(brindle_bench PRIVATE brindle_core benchmark::benchmark)

# The editor as a host opens it, through Brindle.so; needs an X display.
add_executable(brindle_editor_bench bench/EditorOpenBench.cpp)
target_compile_options(brindle_editor_bench PRIVATE ${BRINDLE_WARNINGS})
target_compile_definitions(brindle_editor_bench PRIVATE BRINDLE_PLUGIN_PATH="$<TARGET_FILE:Brindle>")
target_link_libraries(brindle_editor_bench PRIVATE x_editor_host benchmark::benchmark)
add_dependencies(brindle_editor_bench Brindle)
