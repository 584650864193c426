# The parser library's base benchmarks: they need only dovekbase and Google Benchmark.
add_executable(bench_dovekbase ${CMAKE_CURRENT_LIST_DIR}/DovekbaseBench.cpp)
target_link_libraries(bench_dovekbase PRIVATE dovekbase benchmark::benchmark)
