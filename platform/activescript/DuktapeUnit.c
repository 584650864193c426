/* The Duktape engine, compiled from the distribution's single-file source with the configuration
 * beside it in the build tree (see CMakeLists.txt), and the few look-ups into its internals that the
 * JScript layer needs. They live in this translation unit because Duktape's internals are static to
 * it; they are written against Duktape 2.7. */

#include "duktape.c"

#include "DuktapeInternals.h"

#if (DUK_VERSION < 20700L) || (DUK_VERSION >= 20800L)
#error "the JScript layer reads internals of Duktape 2.7"
#endif

int zmr_duk_caller_opcode(duk_context* ctx)
{
    duk_hthread* thr = (duk_hthread*)ctx;
    duk_activation* act = thr->callstack_curr;
    duk_activation* caller;

    if (act == NULL) {
        return -1;
    }
    caller = act->parent;
    if (caller == NULL || caller->func == NULL || !DUK_HOBJECT_IS_COMPFUNC(caller->func) ||
        caller->curr_pc == NULL) {
        return -1;
    }
    /* curr_pc points past the instruction being executed; it was synced when the call was made. */
    if (caller->curr_pc <= DUK_HCOMPFUNC_GET_CODE_BASE(thr->heap, (duk_hcompfunc*)caller->func)) {
        return -1;
    }
    return (int)DUK_DEC_OP(caller->curr_pc[-1]);
}

int zmr_duk_caller_is_call(duk_context* ctx)
{
    int op = zmr_duk_caller_opcode(ctx);
    return (op >= DUK_OP_GETPROPC_RR && op <= DUK_OP_GETPROPC_CC) ||
           (op >= DUK_OP_CSVAR_RR && op <= DUK_OP_CSVAR_CC);
}

int zmr_duk_caller_is_script_read(duk_context* ctx)
{
    int op = zmr_duk_caller_opcode(ctx);
    return (op >= DUK_OP_GETPROP_RR && op <= DUK_OP_GETPROP_CC) || op == DUK_OP_GETVAR ||
           zmr_duk_caller_is_call(ctx);
}

void zmr_duk_set_global_fallback(duk_context* ctx, duk_idx_t idx)
{
    duk_hthread* thr = (duk_hthread*)ctx;
    duk_hobject* target = duk_require_hobject(thr, idx);
    duk_hobjenv* env;

    env = duk_hobjenv_alloc(thr, DUK_HOBJECT_FLAG_EXTENSIBLE |
                                     DUK_HOBJECT_CLASS_AS_FLAGS(DUK_HOBJECT_CLASS_OBJENV));
    duk_push_hobject(thr, (duk_hobject*)env); /* reachable while it is linked in */
    env->target = target;
    DUK_HOBJECT_INCREF(thr, target);
    DUK_ASSERT(env->has_this == 0);
    /* The outer record of an environment record is its internal prototype. */
    DUK_HOBJECT_SET_PROTOTYPE_UPDREF(thr, thr->builtins[DUK_BIDX_GLOBAL_ENV], (duk_hobject*)env);
    duk_pop(thr);
}

int zmr_duk_get_date(duk_context* ctx, duk_idx_t idx, double* time_value)
{
    duk_hthread* thr = (duk_hthread*)ctx;
    duk_hobject* h = duk_get_hobject(thr, idx);
    duk_tval* tv;

    if (h == NULL || DUK_HOBJECT_GET_CLASS_NUMBER(h) != DUK_HOBJECT_CLASS_DATE) {
        return 0;
    }
    tv = duk_hobject_get_internal_value_tval_ptr(thr->heap, h);
    if (tv == NULL || !DUK_TVAL_IS_NUMBER(tv)) {
        return 0;
    }
    *time_value = DUK_TVAL_GET_NUMBER(tv);
    return 1;
}
