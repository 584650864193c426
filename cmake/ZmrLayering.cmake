# Run by the layering test (cmake -P): fails when a source of a library includes a header of a library
# it does not link. RULES holds one line per library, "<folder>=<folders it may include>" (its own
# first, comma-separated), written by zmr_check_layering(); includes are resolved from ROOT. Includes
# of files outside every library folder (tests, generated headers, other projects) are not checked.
#
# Inputs: ROOT, RULES.

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${RULES}" rule_lines)
set(folders "")
foreach(line IN LISTS rule_lines)
    if(line MATCHES "^([^=]+)=(.*)$")
        set(folder "${CMAKE_MATCH_1}")
        string(REPLACE "," ";" allowed_${folder} "${CMAKE_MATCH_2}")
        list(APPEND folders "${folder}")
    endif()
endforeach()

# owner_of(<path relative to ROOT> <out>): the folder of the library holding the path (the longest
# library folder it lies in), or empty.
function(owner_of path out)
    set(best "")
    set(best_length 0)
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        if(path MATCHES "^${folder}/" AND length GREATER best_length)
            set(best "${folder}")
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
    foreach(source IN LISTS sources)
        # A source in a library folder nested inside this one is checked against its own rule.
        owner_of("${source}" owner)
        if(NOT owner STREQUAL folder)
            continue()
        endif()
        file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(include IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${include}")
            if(NOT EXISTS "${ROOT}/${header}")
                continue()
            endif()
            owner_of("${header}" target)
            if(target STREQUAL "" OR target IN_LIST allowed_${folder})
                continue()
            endif()
            list(JOIN allowed_${folder} ", " may)
            string(APPEND violations
                "${source} includes ${header}: ${folder} may include only ${may} (its link list)\n")
        endforeach()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes that reach a library above or beside:\n${violations}")
endif()
list(LENGTH folders count)
message(STATUS "Layering: the includes of ${count} libraries stay within their link lists")
