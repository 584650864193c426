# zmr_library(<target> DEPS <libs...>): one static library from every source file of the
# calling folder (recursively), with the project root on the include path.
function(zmr_library target)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# zmr_test(<folder> [GUI] DEPS <libs...> [OWN_PROCESS <suites...>]): one test executable from
# tests/<folder>/*.cpp. CTest runs it in shards of whole suites (cmake/ZmrTestShards.cmake); each test
# still gets its own temporary home inside the process (tests/support/TestMain.cpp). OWN_PROCESS names
# suites whose tests each get a process of their own (tests that start the built program).
set(ZMR_TESTS_PER_SHARD 60 CACHE STRING "About how many tests one CTest entry runs in one process")
function(zmr_test folder)
    cmake_parse_arguments(ARG "GUI" "" "DEPS;OWN_PROCESS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    string(REPLACE "/" "_" name "test_${folder}")
    add_executable(${name} ${sources})
    set(support zmr_testsupport_core)
    if(ARG_GUI)
        set(support zmr_testsupport_gui)
    endif()
    target_link_libraries(${name} PRIVATE ${support} ${ARG_DEPS})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

    # The shard list is written after each link; CTest reads it through the include file.
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake)
    list(JOIN ARG_OWN_PROCESS "," own_process)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${name}> -D FOLDER=${folder}
            -D CTEST_FILE=${ctest_file} -D TESTS_PER_SHARD=${ZMR_TESTS_PER_SHARD}
            -D OWN_PROCESS=${own_process} -D ENVIRONMENT=QT_QPA_PLATFORM=offscreen
            -P ${PROJECT_SOURCE_DIR}/cmake/ZmrTestShards.cmake
        VERBATIM)
    # A changed shard script lists the tests again.
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/ZmrTestShards.cmake)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(WRITE ${include_file}
        "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n"
        "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
