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
    # For the layering check (zmr_check_layering).
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${target} PROPERTIES ZMR_FOLDER "${folder}" ZMR_DEPS "${ARG_DEPS}")
    set_property(GLOBAL APPEND PROPERTY ZMR_LIBRARIES ${target})
endfunction()

# zmr_unity(<targets...>): compiles the targets' sources in batches of ZMR_UNITY_BATCH_SIZE files
# (one compiler run parses the shared headers once per batch). File-local names must then be distinct
# within a target. Targets that do not exist are passed over. To take one target out again:
#     set_target_properties(<target> PROPERTIES UNITY_BUILD OFF)
# and one source file: set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
option(ZMR_UNITY "Compile the targets named by zmr_unity() as unity builds" ON)
set(ZMR_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
function(zmr_unity)
    if(NOT ZMR_UNITY)
        return()
    endif()
    foreach(target IN LISTS ARGN)
        if(TARGET ${target})
            # A target that groups its sources itself (UNITY_BUILD_MODE GROUP) keeps its groups.
            get_target_property(mode ${target} UNITY_BUILD_MODE)
            if(mode STREQUAL "GROUP")
                set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
            else()
                set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                    UNITY_BUILD_BATCH_SIZE ${ZMR_UNITY_BATCH_SIZE})
            endif()
            # A unity source includes the .cpp files, so GCC takes their anonymous-namespace types
            # for ones declared in a header.
            target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
        endif()
    endforeach()
endfunction()

# zmr_check_layering(): a test that fails when a library's source includes a header of a library
# that is neither its own nor one it links (directly or through others), e.g. core/ including app/.
# Call once, after every zmr_library().
function(zmr_check_layering)
    get_property(libraries GLOBAL PROPERTY ZMR_LIBRARIES)
    set(rules "")
    foreach(library IN LISTS libraries)
        # The folders of the libraries it links, transitively.
        set(allowed "")
        set(pending ${library})
        set(seen "")
        while(pending)
            list(POP_FRONT pending current)
            if(current IN_LIST seen OR NOT TARGET ${current})
                continue()
            endif()
            list(APPEND seen ${current})
            get_target_property(folder ${current} ZMR_FOLDER)
            if(folder)
                list(APPEND allowed ${folder})
                get_target_property(deps ${current} ZMR_DEPS)
                if(deps)
                    list(APPEND pending ${deps})
                endif()
            endif()
        endwhile()
        list(JOIN allowed "," allowed)
        get_target_property(folder ${library} ZMR_FOLDER)
        string(APPEND rules "${folder}=${allowed}\n")
    endforeach()
    set(rules_file ${PROJECT_BINARY_DIR}/layering.txt)
    file(WRITE ${rules_file} "${rules}")
    add_test(NAME layering
        COMMAND ${CMAKE_COMMAND} -D ROOT=${PROJECT_SOURCE_DIR} -D RULES=${rules_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/ZmrLayering.cmake)
    set_tests_properties(layering PROPERTIES LABELS layering)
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
