#pragma once
// Repairs of physical models saved by older program versions.

struct IQuilBase;

class TModelRepairer {
public:
    TModelRepairer() = delete;
    // Every function whose "FunctionType" is "EXTERNAL" becomes "EXTERNAL_TABLE" when its "Returns"
    // starts with "TABLE(" in any case, and "EXTERNAL_SCALAR" otherwise.
    static void RepairExternalFunctions(IQuilBase* model);
};
