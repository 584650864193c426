# Run after a test executable is linked (cmake -P): lists its tests and writes the CTest file that
# runs them in shards, so a process start is paid per shard instead of per test. A shard is a run of
# whole test suites in the order the executable lists them, about TESTS_PER_SHARD tests; its CTest
# name is "<folder>:" and the suites it runs, so `ctest -R <Suite>` still finds a suite. The suites
# named in OWN_PROCESS (tests that start the built program or a server and spend their time waiting
# for it) get one CTest entry per test, as before.
#
# Inputs: EXECUTABLE, FOLDER, CTEST_FILE, TESTS_PER_SHARD, OWN_PROCESS (comma-separated), ENVIRONMENT.

cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" OWN_PROCESS "${OWN_PROCESS}")

execute_process(
    COMMAND "${EXECUTABLE}" --gtest_list_tests
    TIMEOUT 120
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# --gtest_list_tests prints "Suite." then "  Test" lines; parameterised ones add "  # GetParam() = ...".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set(tests_of_${suite} "")
    elseif(line MATCHES "^  ([^ ]+)$")
        set(test "${CMAKE_MATCH_1}")
        if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
            list(APPEND tests_of_${suite} "${test}")
        endif()
    endif()
endforeach()

if(NOT suites)
    message(FATAL_ERROR "${EXECUTABLE} lists no tests:\n${listing}")
endif()

set(script "")
set(environment_property "")
if(ENVIRONMENT)
    set(environment_property "ENVIRONMENT [==[${ENVIRONMENT}]==]")
endif()

# add_entry(<name> <filter> <cost>)
macro(add_entry name filter cost)
    string(APPEND script "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n")
    string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${FOLDER} COST ${cost} "
                         "${environment_property})\n")
endmacro()

set(shard_suites "")
set(shard_filter "")
set(shard_count 0)
macro(flush_shard)
    if(shard_count GREATER 0)
        list(JOIN shard_suites "," shard_names)
        add_entry("${FOLDER}:${shard_names}" "${shard_filter}" ${shard_count})
    endif()
    set(shard_suites "")
    set(shard_filter "")
    set(shard_count 0)
endmacro()

foreach(suite IN LISTS suites)
    list(LENGTH tests_of_${suite} count)
    if(count EQUAL 0)
        continue()
    endif()
    # A parameterised suite lists as "Prefix/Suite"; OWN_PROCESS names the suite either way.
    string(REGEX REPLACE "^.*/" "" bare_suite "${suite}")
    if(bare_suite IN_LIST OWN_PROCESS OR suite IN_LIST OWN_PROCESS)
        foreach(test IN LISTS tests_of_${suite})
            # Slow to start: a high cost makes CTest start them first.
            add_entry("${FOLDER}:${suite}.${test}" "${suite}.${test}" 1000)
            string(APPEND script "set_tests_properties([==[${FOLDER}:${suite}.${test}]==] PROPERTIES "
                                 "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
        endforeach()
        continue()
    endif()
    math(EXPR after "${shard_count} + ${count}")
    if(shard_count GREATER 0 AND after GREATER TESTS_PER_SHARD)
        flush_shard()
    endif()
    list(APPEND shard_suites "${suite}")
    if(shard_filter STREQUAL "")
        set(shard_filter "${suite}.*")
    else()
        string(APPEND shard_filter ":${suite}.*")
    endif()
    math(EXPR shard_count "${shard_count} + ${count}")
endforeach()
flush_shard()

file(WRITE "${CTEST_FILE}" "${script}")
