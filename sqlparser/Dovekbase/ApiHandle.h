#pragma once
// The header of every object the library hands out through its API: a magic word that tells a live
// object (0xEFBEBEBA) from a destroyed one (0xEFBEADDE), the handle type, and a flag for objects that
// are destroyed but kept so that a stale handle can still be recognised.

#include <cstdint>

namespace dovek5 {

class ApiHandle {
public:
    static constexpr uint32_t LiveMagic = 0xEFBEBEBA;
    static constexpr uint32_t DeadMagic = 0xEFBEADDE;

    enum Type : uint16_t {
        ShellHandle = 102,
        ChunkListHandle = 103,
        ChunkHandle = 104,
        PieceHandle = 105,
        SnippetHandle = 106,
        MessageHandle = 107,
        TokenHandle = 108,
        NodeHandle = 109,
        FormatterHandle = 110,
        CfIteratorHandle = 111,
        OptGuiHandle = 112,
        XPathObjectHandle = 113,
        XPathIteratorHandle = 114,
        PiItemHandle = 115,
    };

    explicit ApiHandle(uint16_t type) : FHandleType(type) {}
    virtual ~ApiHandle() { FMagic = DeadMagic; }
    ApiHandle(const ApiHandle&) = delete;
    ApiHandle& operator=(const ApiHandle&) = delete;

    uint32_t Magic() const { return FMagic; }
    bool IsLive() const { return FMagic == LiveMagic; }
    uint16_t HandleType() const { return FHandleType; }
    bool IsDestroyedKept() const { return FDestroyedKept; }
    void SetDestroyedKept(bool on) { FDestroyedKept = on; }

private:
    uint32_t FMagic = LiveMagic;
    uint16_t FHandleType;
    bool FDestroyedKept = false;
};

} // namespace dovek5
