/* Drives the parser byacc generated for the toy grammar: token numbers come from standard input, one
   per line; the parser's trace goes to standard error. */
#include <stdio.h>
#include <stdlib.h>

extern int yydebug;
int yyparse(void);

int yylex(void)
{
    int token;
    if (scanf("%d", &token) != 1) return 0;
    return token;
}

void yyerror(const char* text)
{
    fprintf(stderr, "error: %s\n", text);
}

int main(void)
{
    yydebug = 1;
    return yyparse();
}
