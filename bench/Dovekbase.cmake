# The parser library's base benchmarks: they need only dovekbase and Google Benchmark.
add_executable(bench_dovekbase ${CMAKE_CURRENT_LIST_DIR}/DovekbaseBench.cpp)
target_link_libraries(bench_dovekbase PRIVATE dovekbase benchmark::benchmark)

# The parser engine with its test language beside libpg_query (libpg-query-dev) on MariaDB's test
# statements (mariadb-test-data); the test language is built with the tests.
find_library(PG_QUERY_LIBRARY pg_query)
if(TARGET dovek5_toy AND PG_QUERY_LIBRARY)
    add_executable(bench_sqlparser ${CMAKE_CURRENT_LIST_DIR}/SqlParserBench.cpp
                   ${PROJECT_SOURCE_DIR}/tests/sqlparser/engine/MariaDbCorpus.cpp)
    target_include_directories(bench_sqlparser PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_sqlparser PRIVATE dovek5_toy ${PG_QUERY_LIBRARY} benchmark::benchmark)
endif()
