/* The statement splitter of the test language: a chunk is everything up to a ";" (strings, quoted
   names and comments included), or up to the end of the script. Its actions classify the chunk by its
   first words and record the object name of CREATE TABLE and DROP INDEX. */
%{
#ifndef RULE
#define RULE(label)
#endif
int yylex(void);
void yyerror(const char* text);
%}

%token Word Number String QuotedName Comment Other

%%

script_chunk : body ';'                     { RULE(Terminated) }
             | body                         { RULE(Unterminated) }
             | ';'                          { RULE(LoneTerminator) }
             ;

body : comments                             { RULE(CommentsOnly) }
     | statement
     | comments statement
     ;

comments : Comment                          { RULE(FirstComment) }
         | comments Comment
         ;

statement : first_item                      { RULE(FirstItem) }
          | statement item                  { RULE(NextItem) }
          ;

first_item : Word | Number | String | QuotedName | Other | '(' | ')' | ',' | '.' ;

item : first_item
     | Comment
     ;

%%
