# dovek5_grammar(<target> <Name> <grammar.y>): compiles the grammar with "byacc -B" at build time and adds
# the generated <Name>Tables.cpp (the parse tables as a dovek5::GrammarTableData named <Name>Tables)
# and <Name>Grammar.h (token numbers in namespace <Name>Token, rule actions as enum <Name>Action and
# <Name>RuleActions) to the target. Rules name their action with RULE(Label) in their action block.
find_program(DOVEK5_BYACC byacc REQUIRED)

function(dovek5_grammar target name grammar)
    get_filename_component(grammar ${grammar} ABSOLUTE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/grammars)
    set(parser ${dir}/${name}.c)
    file(MAKE_DIRECTORY ${dir})
    add_custom_command(OUTPUT ${parser}
        COMMAND ${DOVEK5_BYACC} -B -t -o ${parser} ${grammar}
        DEPENDS ${grammar}
        COMMENT "byacc -B ${name}"
        VERBATIM)
    add_custom_command(OUTPUT ${dir}/${name}Tables.cpp ${dir}/${name}Grammar.h
        COMMAND dovek5_grammar_extract ${parser} ${name} ${dir}/${name}
        DEPENDS ${parser} dovek5_grammar_extract
        COMMENT "Grammar tables of ${name}"
        VERBATIM)
    target_sources(${target} PRIVATE ${dir}/${name}Tables.cpp ${dir}/${name}Grammar.h)
    target_include_directories(${target} PUBLIC ${dir})
    set_property(TARGET ${target} APPEND PROPERTY DOVEK5_GRAMMAR_PARSERS ${parser})
endfunction()
