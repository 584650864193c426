#pragma once
// What the JScript layer reads of Duktape's internals (DuktapeUnit.c), and the execution-timeout
// check that our Duktape configuration calls (implemented by the engine).

#include "duktape.h"

#ifdef __cplusplus
extern "C" {
#endif

// The opcode of the instruction whose execution called the running native function (a Proxy trap
// or an accessor), or -1 when no ECMAScript code called it directly.
int zmr_duk_caller_opcode(duk_context* ctx);
// The running native function was called to fetch a value that is called at once: `obj.name(...)`
// or `name(...)`.
int zmr_duk_caller_is_call(duk_context* ctx);
// ... or called by script code that reads a property or a variable (as opposed to the engine's own
// look-ups such as toString or toJSON).
int zmr_duk_caller_is_script_read(duk_context* ctx);

// Makes the object at idx (normally a Proxy) the outer scope of the global scope: identifiers that
// neither a function nor the global object binds are looked up in it last.
void zmr_duk_set_global_fallback(duk_context* ctx, duk_idx_t idx);

// When the value at idx is a Date: its time value (milliseconds since 1970, UTC; NaN when invalid).
int zmr_duk_get_date(duk_context* ctx, duk_idx_t idx, double* time_value);

// Called with the heap's user data whenever the interrupt counter runs out; true stops the running
// code with a RangeError, again at every step until it has left Duktape.
duk_bool_t zmr_duk_exec_timeout_check(void* udata);

#ifdef __cplusplus
}
#endif
