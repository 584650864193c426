/* A small SQL language of the tests: SELECT, INSERT, CREATE TABLE and DROP INDEX in the style of the
   MySQL family. Rules name their action with RULE(Label): N_<Kind> builds a node of kind RPN_<Kind>
   from the rule's values, Append adds the values after the first to the first one's node, Temp groups
   the values for the node they go into; the other labels are actions of their own. Two constructs
   are ambiguous on purpose and decided by actions: a name with an integer in parentheses is a call
   or a type (TypeCtor), and an index name in DROP INDEX is an index or a table's index (IndexName,
   TableIndex). */
%{
#ifndef RULE
#define RULE(label)
#endif
int yylex(void);
void yyerror(const char* text);
%}

%token Identifier IntegerLiteral DecimalLiteral FloatLiteral StringLiteral HexLiteral BitLiteral
%token AtIdentifier AtAtIdentifier ParamMarker OtherChar
%token SELECT FROM WHERE GROUP BY HAVING ORDER ASC DESC AS DISTINCT DISTINCTROW ALL STRAIGHT_JOIN
%token HIGH_PRIORITY LOW_PRIORITY DELAYED SQL_CALC_FOUND_ROWS SQL_NO_CACHE SQL_CACHE SQL_BUFFER_RESULT
%token SQL_SMALL_RESULT SQL_BIG_RESULT
%token INSERT REPLACE INTO VALUES VALUE SET IGNORE DUPLICATE UPDATE
%token CREATE TABLE TEMPORARY IF NOT EXISTS DROP INDEX KEY KEYS ON PRIMARY UNIQUE FULLTEXT SPATIAL
%token CONSTRAINT REFERENCES CHECK FOREIGN CASCADE RESTRICT NO ACTION DELETE MATCH FULL PARTIAL SIMPLE
%token DEFAULT NULL_ TRUE_ FALSE_ UNKNOWN AUTO_INCREMENT UNSIGNED SIGNED ZEROFILL BINARY COLLATE
%token CHARACTER CHARSET COMMENT GENERATED ALWAYS VIRTUAL PERSISTENT STORED LIKE
%token AND OR XOR IN IS BETWEEN REGEXP RLIKE ESCAPE SOUNDS DIV MOD INTERVAL EXISTS ANY SOME
%token CASE WHEN THEN ELSE END JOIN LEFT RIGHT INNER OUTER CROSS NATURAL USING UNION EXCEPT INTERSECT
%token LIMIT OFFSET FOR LOCK SHARE MODE WITH ROLLUP HELP
%token LE GE NE NULLSAFE_EQ CONCAT SHL SHR ASSIGN ANDAND LOWER_THAN_ON

%nonassoc LOWER_THAN_ON
%nonassoc ON
%left UNION EXCEPT
%left INTERSECT
%right ASSIGN
%left OR CONCAT
%left XOR
%left AND ANDAND
%right NOT
%nonassoc BETWEEN CASE WHEN THEN ELSE
%left '=' NULLSAFE_EQ GE '>' LE '<' NE IS LIKE REGEXP RLIKE IN SOUNDS
%left ESCAPE
%left '|'
%left '&'
%left SHL SHR
%left '-' '+'
%left '*' '/' '%' DIV MOD
%left '^'
%right UMINUS '~' '!' BINARY
%left COLLATE
%left INTERVAL

%%

chunk : stmt_list                                    { RULE(Chunk) }
      | /* only comments */                          { RULE(ChunkComment) }
      ;

stmt_list : stmt                                     { RULE(N_StmtList) }
          ;

stmt : select_stmt                                   { RULE(N_Stmt) }
     | insert_stmt                                   { RULE(N_Stmt) }
     | create_table                                  { RULE(N_Stmt) }
     | drop_index                                    { RULE(N_Stmt) }
     | HELP                                          { RULE(HelpNow) }
     ;

/* --- SELECT --------------------------------------------------------------------------------------- */

select_stmt : query_expr opt_order_by opt_limit opt_locking       { RULE(N_Select) }
            ;

query_expr : query_term
           | query_expr UNION opt_union_kind query_term           { RULE(Union) }
           | query_expr EXCEPT opt_union_kind query_term          { RULE(Union) }
           | query_expr INTERSECT opt_union_kind query_term       { RULE(Union) }
           ;

opt_union_kind : /* empty */
               | ALL
               | DISTINCT
               ;

query_term : query_spec
           | '(' query_expr opt_order_by opt_limit ')'             { RULE(N_SubQuery) }
           ;

query_spec : SELECT opt_select_options select_list opt_from opt_where opt_group_by opt_having
                                                                  { RULE(N_SelectClause) }
           ;

opt_select_options : /* empty */
                   | select_options
                   ;

select_options : select_option
               | select_options select_option                     { RULE(Temp) }
               ;

select_option : DISTINCT | DISTINCTROW | ALL | STRAIGHT_JOIN | HIGH_PRIORITY | SQL_CALC_FOUND_ROWS
              | SQL_NO_CACHE | SQL_CACHE | SQL_BUFFER_RESULT | SQL_SMALL_RESULT | SQL_BIG_RESULT
              ;

select_list : select_item                                         { RULE(N_SelectList) }
            | select_list ',' select_item                         { RULE(Append) }
            ;

select_item : '*'                                                 { RULE(N_SelectItem) }
            | ident '.' '*'                                       { RULE(N_SelectItem) }
            | ident '.' ident '.' '*'                             { RULE(N_SelectItem) }
            | expr opt_alias                                      { RULE(N_SelectItem) }
            | error                                               { RULE(ErrorItem) }
            ;

opt_alias : /* empty */
          | ident                                                 { RULE(N_Alias) }
          | AS ident                                              { RULE(N_Alias) }
          | AS StringLiteral                                      { RULE(N_Alias) }
          ;

opt_from : /* empty */
         | FROM table_refs                                        { RULE(N_TableRefList) }
         ;

table_refs : table_ref
           | table_refs ',' table_ref                             { RULE(Temp) }
           ;

table_ref : table_factor
          | table_ref join_kind JOIN table_factor opt_join_cond   { RULE(N_JoinClause) }
          | table_ref STRAIGHT_JOIN table_factor opt_join_cond    { RULE(N_JoinClause) }
          | table_ref NATURAL opt_side JOIN table_factor          { RULE(N_JoinClause) }
          ;

join_kind : /* empty */
          | INNER
          | CROSS
          | LEFT opt_outer                                        { RULE(Temp) }
          | RIGHT opt_outer                                       { RULE(Temp) }
          ;

opt_outer : /* empty */
          | OUTER
          ;

opt_side : /* empty */
         | LEFT opt_outer                                         { RULE(Temp) }
         | RIGHT opt_outer                                        { RULE(Temp) }
         ;

opt_join_cond : /* empty */ %prec LOWER_THAN_ON
              | ON expr                                           { RULE(N_JoinOnUsing) }
              | USING '(' ident_list ')'                          { RULE(N_JoinOnUsing) }
              ;

table_factor : qname opt_alias                                    { RULE(N_TableRef) }
             | '(' query_expr opt_order_by opt_limit ')' opt_alias    { RULE(N_TableRef) }
             | '(' table_refs ')'                                 { RULE(N_TableRef) }
             ;

opt_where : /* empty */
          | WHERE expr                                            { RULE(N_Where) }
          ;

opt_group_by : /* empty */
             | GROUP BY order_list opt_with_rollup                { RULE(N_GroupBy) }
             ;

opt_with_rollup : /* empty */
                | WITH ROLLUP                                     { RULE(Temp) }
                ;

opt_having : /* empty */
           | HAVING expr                                          { RULE(N_Having) }
           ;

opt_order_by : /* empty */
             | ORDER BY order_list                                { RULE(N_OrderByClause) }
             ;

order_list : order_item                                           { RULE(N_OrderByList) }
           | order_list ',' order_item                            { RULE(Append) }
           ;

order_item : expr opt_direction                                   { RULE(N_OrderByItem) }
           ;

opt_direction : /* empty */
              | ASC
              | DESC
              ;

opt_limit : /* empty */
          | LIMIT limit_value                                     { RULE(N_LimitRows) }
          | LIMIT limit_value ',' limit_value                     { RULE(N_LimitRows) }
          | LIMIT limit_value OFFSET limit_value                  { RULE(N_LimitRows) }
          ;

limit_value : IntegerLiteral                                      { RULE(N_Expr) }
            | ParamMarker                                         { RULE(N_Expr) }
            | ident                                               { RULE(N_Expr) }
            ;

opt_locking : /* empty */
            | FOR UPDATE                                          { RULE(Temp) }
            | LOCK IN SHARE MODE                                  { RULE(Temp) }
            ;

/* --- expressions: levels as in the MySQL family, so that BETWEEN ... AND and IS need no guessing ----- */

expr : expr OR expr                                               { RULE(N_Expr) }
     | expr CONCAT expr                                           { RULE(N_Expr) }
     | expr XOR expr                                              { RULE(N_Expr) }
     | expr AND expr                                              { RULE(N_Expr) }
     | expr ANDAND expr                                           { RULE(N_Expr) }
     | NOT expr                                                   { RULE(N_Expr) }
     | bool_pri IS TRUE_                                          { RULE(N_Expr) }
     | bool_pri IS NOT TRUE_                                      { RULE(N_Expr) }
     | bool_pri IS FALSE_                                         { RULE(N_Expr) }
     | bool_pri IS NOT FALSE_                                     { RULE(N_Expr) }
     | bool_pri IS UNKNOWN                                        { RULE(N_Expr) }
     | bool_pri IS NOT UNKNOWN                                    { RULE(N_Expr) }
     | AtIdentifier ASSIGN expr                                   { RULE(N_Expr) }
     | bool_pri
     ;

bool_pri : bool_pri IS NULL_                                      { RULE(N_Expr) }
         | bool_pri IS NOT NULL_                                  { RULE(N_Expr) }
         | bool_pri comp_op predicate %prec '='                   { RULE(N_Expr) }
         | bool_pri comp_op ANY '(' query_expr ')' %prec '='      { RULE(N_Expr) }
         | bool_pri comp_op SOME '(' query_expr ')' %prec '='     { RULE(N_Expr) }
         | bool_pri comp_op ALL '(' query_expr ')' %prec '='      { RULE(N_Expr) }
         | predicate
         ;

predicate : bit_expr IN '(' expr_list ')'                         { RULE(N_Expr) }
          | bit_expr NOT IN '(' expr_list ')'                     { RULE(N_Expr) }
          | bit_expr IN '(' query_expr ')'                        { RULE(N_Expr) }
          | bit_expr NOT IN '(' query_expr ')'                    { RULE(N_Expr) }
          | bit_expr BETWEEN bit_expr AND predicate               { RULE(N_Expr) }
          | bit_expr NOT BETWEEN bit_expr AND predicate           { RULE(N_Expr) }
          | bit_expr SOUNDS LIKE bit_expr                         { RULE(N_Expr) }
          | bit_expr LIKE simple_expr                             { RULE(N_Expr) }
          | bit_expr LIKE simple_expr ESCAPE simple_expr          { RULE(N_Expr) }
          | bit_expr NOT LIKE simple_expr                         { RULE(N_Expr) }
          | bit_expr NOT LIKE simple_expr ESCAPE simple_expr      { RULE(N_Expr) }
          | bit_expr REGEXP bit_expr                              { RULE(N_Expr) }
          | bit_expr NOT REGEXP bit_expr                          { RULE(N_Expr) }
          | bit_expr RLIKE bit_expr                               { RULE(N_Expr) }
          | bit_expr NOT RLIKE bit_expr                           { RULE(N_Expr) }
          | bit_expr
          ;

bit_expr : bit_expr '|' bit_expr                                  { RULE(N_Expr) }
         | bit_expr '&' bit_expr                                  { RULE(N_Expr) }
         | bit_expr SHL bit_expr                                  { RULE(N_Expr) }
         | bit_expr SHR bit_expr                                  { RULE(N_Expr) }
         | bit_expr '+' bit_expr                                  { RULE(N_Expr) }
         | bit_expr '-' bit_expr                                  { RULE(N_Expr) }
         | bit_expr '+' INTERVAL expr ident                       { RULE(N_Expr) }
         | bit_expr '-' INTERVAL expr ident                       { RULE(N_Expr) }
         | bit_expr '*' bit_expr                                  { RULE(N_Expr) }
         | bit_expr '/' bit_expr                                  { RULE(N_Expr) }
         | bit_expr '%' bit_expr                                  { RULE(N_Expr) }
         | bit_expr DIV bit_expr                                  { RULE(N_Expr) }
         | bit_expr MOD bit_expr                                  { RULE(N_Expr) }
         | bit_expr '^' bit_expr                                  { RULE(N_Expr) }
         | simple_expr %prec UMINUS
         ;

comp_op : '=' | NULLSAFE_EQ | '<' | '>' | LE | GE | NE ;

simple_expr : literal
            | qname                                               { RULE(N_Expr) }
            | AtIdentifier                                        { RULE(N_Expr) }
            | AtAtIdentifier                                      { RULE(N_Expr) }
            | ParamMarker                                         { RULE(N_Expr) }
            | function_call
            | typed_literal
            | '-' simple_expr %prec UMINUS                        { RULE(N_Expr) }
            | '+' simple_expr %prec UMINUS                        { RULE(N_Expr) }
            | '~' simple_expr                                     { RULE(N_Expr) }
            | '!' simple_expr                                     { RULE(N_Expr) }
            | BINARY simple_expr                                  { RULE(N_Expr) }
            | simple_expr COLLATE ident                           { RULE(N_Expr) }
            | '(' expr ')'                                        { RULE(N_Expr) }
            | '(' expr ',' expr_list ')'                          { RULE(N_Expr) }
            | '(' query_expr ')'                                  { RULE(SubQueryExpr) }
            | EXISTS '(' query_expr ')'                           { RULE(N_Expr) }
            | CASE opt_case_operand when_list opt_else END        { RULE(N_Case) }
            | INTERVAL expr ident '+' bit_expr %prec '+'          { RULE(N_Expr) }
            | DEFAULT                                             { RULE(N_Expr) }
            | DEFAULT '(' qname ')'                               { RULE(N_Expr) }
            | VALUES '(' qname ')'                                { RULE(N_Expr) }
            | CHARACTER '(' expr_list ')'                         { RULE(N_FunctionCall) }
            | CHARACTER '(' expr_list USING ident ')'             { RULE(N_FunctionCall) }
            | LEFT '(' expr_list ')'                              { RULE(N_FunctionCall) }
            | RIGHT '(' expr_list ')'                             { RULE(N_FunctionCall) }
            | REPLACE '(' expr_list ')'                           { RULE(N_FunctionCall) }
            | IF '(' expr_list ')'                                { RULE(N_FunctionCall) }
            | INSERT '(' expr_list ')'                            { RULE(N_FunctionCall) }
            | MOD '(' expr_list ')'                               { RULE(N_FunctionCall) }
            ;

opt_case_operand : /* empty */
                 | expr
                 ;

when_list : when_item
          | when_list when_item                                   { RULE(Temp) }
          ;

when_item : WHEN expr THEN expr                                   { RULE(N_CaseWhen) }
          ;

opt_else : /* empty */
         | ELSE expr                                              { RULE(N_CaseElse) }
         ;

literal : IntegerLiteral                                          { RULE(N_Expr) }
        | DecimalLiteral                                          { RULE(N_Expr) }
        | FloatLiteral                                            { RULE(N_Expr) }
        | HexLiteral                                              { RULE(N_Expr) }
        | BitLiteral                                              { RULE(N_Expr) }
        | string_literal                                          { RULE(N_Expr) }
        | NULL_                                                   { RULE(N_Expr) }
        | TRUE_                                                   { RULE(N_Expr) }
        | FALSE_                                                  { RULE(N_Expr) }
        ;

/* Adjacent strings are one literal. */
string_literal : StringLiteral
               | string_literal StringLiteral                     { RULE(Temp) }
               ;

function_call : qname '(' ')'                                     { RULE(N_FunctionCall) }
              | qname '(' '*' ')'                                 { RULE(N_FunctionCall) }
              | qname '(' DISTINCT expr_list ')'                  { RULE(N_FunctionCall) }
              | qname '(' ALL expr_list ')'                       { RULE(N_FunctionCall) }
              | qname '(' expr_list ')'                           { RULE(N_FunctionCall) }
              | qname '(' expr_list ORDER BY order_list ')'       { RULE(N_FunctionCall) }
              | qname '(' expr AS ident ')'                       { RULE(N_FunctionCall) }
              | qname '(' expr AS ident '(' int_list ')' ')'      { RULE(N_FunctionCall) }
              | qname '(' expr USING ident ')'                    { RULE(N_FunctionCall) }
              | qname '(' expr FROM expr ')'                      { RULE(N_FunctionCall) }
              | qname '(' expr FROM expr FOR expr ')'             { RULE(N_FunctionCall) }
              ;

/* A name with an integer in parentheses followed by a string: a typed literal such as DECIMAL(10) '5'.
   Until the string comes, the same text is also a call. */
typed_literal : type_ctor StringLiteral                           { RULE(N_TypedLiteral) }
              ;

type_ctor : qname '(' IntegerLiteral ')'                          { RULE(TypeCtor) }
          ;

expr_list : expr                                                  { RULE(N_ExprList) }
          | expr_list ',' expr                                    { RULE(Append) }
          ;

int_list : IntegerLiteral
         | int_list ',' IntegerLiteral                            { RULE(Temp) }
         ;

qname : ident                                                     { RULE(N_QName) }
      | ident '.' ident                                           { RULE(N_QName) }
      | ident '.' ident '.' ident                                 { RULE(N_QName) }
      ;

ident : Identifier
      | nonreserved                                               { RULE(KeywordIdentifier) }
      ;

nonreserved : ACTION | ALWAYS | DUPLICATE | KEYS | MODE | NO | PARTIAL | SIMPLE | SHARE | UNKNOWN | VALUE
            | VIRTUAL | PERSISTENT | STORED | ROLLUP | OFFSET | HELP | TEMPORARY | ESCAPE | FULL | MATCH
            | CASCADE | RESTRICT
            ;

/* --- INSERT --------------------------------------------------------------------------------------- */

insert_stmt : insert_head insert_source opt_on_duplicate        { RULE(N_Insert) }
            | insert_head '(' ')' insert_source opt_on_duplicate { RULE(N_Insert) }
            | insert_head '(' ident_list ')' insert_source opt_on_duplicate
                                                                  { RULE(N_Insert) }
            ;

insert_head : insert_verb opt_priority opt_ignore opt_into qname  { RULE(Temp) }
            ;

insert_verb : INSERT | REPLACE ;

opt_priority : /* empty */ | LOW_PRIORITY | HIGH_PRIORITY | DELAYED ;

opt_ignore : /* empty */ | IGNORE ;

opt_into : /* empty */ | INTO ;

ident_list : ident                                                { RULE(N_Column) }
           | ident_list ',' ident                                 { RULE(AppendColumn) }
           ;

insert_source : VALUES row_list                                   { RULE(N_ValuesClause) }
              | VALUE row_list                                    { RULE(N_ValuesClause) }
              | select_stmt
              | SET assign_list                                   { RULE(N_AssignList) }
              ;

row_list : row                                                    { RULE(Temp) }
         | row_list ',' row                                       { RULE(Temp) }
         ;

row : '(' ')'                                                     { RULE(N_ValuesRow) }
    | '(' expr_list ')'                                           { RULE(N_ValuesRow) }
    ;

assign_list : assign                                              { RULE(Temp) }
            | assign_list ',' assign                              { RULE(Temp) }
            ;

assign : qname '=' expr                                           { RULE(N_Assign) }
       ;

opt_on_duplicate : /* empty */
                 | ON DUPLICATE KEY UPDATE assign_list            { RULE(N_OnDuplicateKey) }
                 ;

/* --- CREATE TABLE --------------------------------------------------------------------------------- */

create_table : CREATE opt_temporary TABLE opt_if_not_exists qname table_body  { RULE(N_CreateTable) }
             ;

opt_temporary : /* empty */ | TEMPORARY ;

opt_if_not_exists : /* empty */
                  | IF NOT EXISTS                                 { RULE(Temp) }
                  ;

table_body : '(' table_elements ')' opt_table_options opt_as_query
           | LIKE qname                                           { RULE(Temp) }
           | '(' LIKE qname ')'                                   { RULE(Temp) }
           | table_options opt_as_query                           { RULE(Temp) }
           | as_query
           ;

opt_as_query : /* empty */
             | as_query
             ;

as_query : select_stmt                                            { RULE(N_CreateAs) }
         | AS select_stmt                                         { RULE(N_CreateAs) }
         | IGNORE opt_as select_stmt                              { RULE(N_CreateAs) }
         | REPLACE opt_as select_stmt                             { RULE(N_CreateAs) }
         ;

opt_as : /* empty */ | AS ;

table_elements : table_element                                    { RULE(N_TableElementList) }
               | table_elements ',' table_element                 { RULE(Append) }
               ;

table_element : column_def
              | table_constraint
              ;

column_def : ident data_type opt_column_attrs                      { RULE(N_ColumnSpec) }
           ;

data_type : type_name opt_type_args opt_type_words                { RULE(N_DataType) }
          ;

type_name : ident
          | type_name ident                                       { RULE(Temp) }
          | BINARY
          | CHARACTER
          ;

opt_type_args : /* empty */
              | '(' type_args ')'                                 { RULE(Temp) }
              ;

type_args : type_arg
          | type_args ',' type_arg                                { RULE(Temp) }
          ;

type_arg : IntegerLiteral | string_literal ;

opt_type_words : /* empty */
               | type_words
               ;

type_words : type_word
           | type_words type_word                                 { RULE(Temp) }
           ;

type_word : UNSIGNED                                              { RULE(SignWord) }
          | SIGNED                                                { RULE(SignWord) }
          | ZEROFILL | BINARY
          | CHARACTER SET ident                                   { RULE(Temp) }
          | CHARSET ident                                         { RULE(Temp) }
          | COLLATE ident                                         { RULE(Temp) }
          ;

opt_column_attrs : /* empty */
                 | column_attrs
                 ;

column_attrs : column_attr
             | column_attrs column_attr                           { RULE(Temp) }
             ;

column_attr : NOT NULL_                                           { RULE(NullAttr) }
            | NULL_                                               { RULE(NullAttr) }
            | DEFAULT default_value                               { RULE(N_Default) }
            | ON UPDATE default_value                             { RULE(N_ColumnAttribute) }
            | AUTO_INCREMENT                                      { RULE(N_ColumnAttribute) }
            | PRIMARY KEY                                         { RULE(N_ColumnAttribute) }
            | UNIQUE                                              { RULE(N_ColumnAttribute) }
            | UNIQUE KEY                                          { RULE(N_ColumnAttribute) }
            | COMMENT StringLiteral                               { RULE(N_ColumnAttribute) }
            | CHECK '(' expr ')'                                  { RULE(N_ColumnAttribute) }
            | references                                          { RULE(N_ColumnAttribute) }
            | generated AS '(' expr ')' opt_generated_kind        { RULE(N_ColumnAttribute) }
            ;

generated : /* empty */
          | GENERATED ALWAYS                                      { RULE(Temp) }
          ;

opt_generated_kind : /* empty */ | VIRTUAL | PERSISTENT | STORED ;

default_value : literal
              | '-' literal                                       { RULE(N_Expr) }
              | '+' literal                                       { RULE(N_Expr) }
              | qname                                             { RULE(N_Expr) }
              | qname '(' ')'                                     { RULE(N_FunctionCall) }
              | qname '(' expr_list ')'                           { RULE(N_FunctionCall) }
              | '(' expr ')'                                      { RULE(N_Expr) }
              ;

table_constraint : opt_constraint_name key_def                    { RULE(N_Constraint) }
                 ;

opt_constraint_name : /* empty */
                    | CONSTRAINT                                  { RULE(Temp) }
                    | CONSTRAINT ident                            { RULE(Temp) }
                    ;

key_def : PRIMARY KEY opt_index_name opt_index_type '(' key_parts ')' opt_index_options     { RULE(Temp) }
        | UNIQUE opt_key_word opt_index_name opt_index_type '(' key_parts ')' opt_index_options { RULE(Temp) }
        | key_word opt_index_name opt_index_type '(' key_parts ')' opt_index_options        { RULE(Temp) }
        | FULLTEXT opt_key_word opt_index_name '(' key_parts ')' opt_index_options          { RULE(Temp) }
        | SPATIAL opt_key_word opt_index_name '(' key_parts ')' opt_index_options           { RULE(Temp) }
        | FOREIGN KEY opt_index_name '(' key_parts ')' references                          { RULE(Temp) }
        | CHECK '(' expr ')'                                      { RULE(Temp) }
        ;

key_word : KEY | INDEX ;

opt_key_word : /* empty */ | KEY | INDEX ;

opt_index_name : /* empty */ | ident ;

opt_index_type : /* empty */
               | USING ident                                      { RULE(Temp) }
               ;

opt_index_options : /* empty */
                  | COMMENT StringLiteral                         { RULE(Temp) }
                  | USING ident                                   { RULE(Temp) }
                  ;

key_parts : key_part                                              { RULE(N_KeyPartList) }
          | key_parts ',' key_part                                { RULE(Append) }
          ;

key_part : ident opt_direction                                    { RULE(N_IndexItem) }
         | ident '(' IntegerLiteral ')' opt_direction             { RULE(N_IndexItem) }
         ;

references : REFERENCES qname opt_ref_columns opt_match ref_actions %prec LOWER_THAN_ON
                                                                  { RULE(N_ReferencesClause) }
           ;

opt_ref_columns : /* empty */
                | '(' key_parts ')'                               { RULE(Temp) }
                ;

opt_match : /* empty */
          | MATCH FULL                                            { RULE(Temp) }
          | MATCH PARTIAL                                         { RULE(Temp) }
          | MATCH SIMPLE                                          { RULE(Temp) }
          ;

ref_actions : /* empty */
            | ref_actions ON DELETE ref_action                    { RULE(Temp) }
            | ref_actions ON UPDATE ref_action                    { RULE(Temp) }
            ;

ref_action : CASCADE | RESTRICT
           | SET NULL_                                            { RULE(Temp) }
           | SET DEFAULT                                          { RULE(Temp) }
           | NO ACTION                                            { RULE(Temp) }
           ;

opt_table_options : /* empty */
                  | table_options
                  ;

table_options : table_option                                      { RULE(N_TableOptionList) }
              | table_options opt_comma table_option              { RULE(Append) }
              ;

opt_comma : /* empty */ | ',' ;

table_option : ident opt_equal option_value                       { RULE(N_TableOption) }
             | DEFAULT charset_word opt_equal option_value        { RULE(N_TableOption) }
             | charset_word opt_equal option_value                { RULE(N_TableOption) }
             | DEFAULT COLLATE opt_equal option_value             { RULE(N_TableOption) }
             | COLLATE opt_equal option_value                     { RULE(N_TableOption) }
             | COMMENT opt_equal StringLiteral                    { RULE(N_TableOption) }
             | AUTO_INCREMENT opt_equal IntegerLiteral            { RULE(N_TableOption) }
             | UNION opt_equal '(' ident_list ')'                 { RULE(N_TableOption) }
             ;

charset_word : CHARSET
             | CHARACTER SET                                      { RULE(Temp) }
             ;

opt_equal : /* empty */ | '=' ;

option_value : ident | IntegerLiteral | StringLiteral | DEFAULT ;

/* --- DROP INDEX ----------------------------------------------------------------------------------- */

drop_index : DROP INDEX index_items opt_on_table                  { RULE(N_DropIndex) }
           ;

index_items : index_item
            | index_items ',' index_item                          { RULE(Temp) }
            ;

index_item : index_name
           | table_index
           ;

index_name : qname                                                { RULE(IndexName) }
           ;

table_index : qname                                               { RULE(TableIndex) }
            ;

opt_on_table : /* empty */
             | ON table_name                                      { RULE(N_DropOnTable) }
             ;

/* Only plain names: after ON nothing but a name may come. */
table_name : Identifier                                           { RULE(N_QName) }
           | Identifier '.' Identifier                            { RULE(N_QName) }
           ;

%%
