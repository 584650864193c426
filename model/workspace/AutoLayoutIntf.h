#pragma once
// The contract between a workspace and its automatic layouts. The engines live in the diagram
// library above the model; a workspace reaches them only through these interfaces and the hook
// table AutoLayoutServices(), filled at start-up. An empty hook means that layout is not available.
//
// Positions and sizes are 32-bit integers in tenths of a millimetre, y growing downwards.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>
#include <optional>

struct IInterfaceList;
struct IQuilList;

// A target rectangle: Right and Bottom are the far edges (Right - Left is the width).
struct TAutoLayoutRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// The first argument of a whole-workspace layout.
namespace AutoLayoutKind {
constexpr std::int32_t Clustering = 1;
constexpr std::int32_t Grid = 2;
constexpr std::int32_t Tree = 3;
} // namespace AutoLayoutKind

// The direction a layout runs in; it also picks the lines tree that follows a layout.
namespace AutoLayoutDirection {
constexpr std::int32_t TopDown = 0;
constexpr std::int32_t LeftRight = 1;
constexpr std::int32_t Square = 2;
} // namespace AutoLayoutDirection

// One placed entity of a graph layout.
struct IAutoLayoutItem : virtual IUnknown {
    ZMR_INTERFACE("{765BA26C-CD6E-497C-A1B9-85EFC8EB85AF}")
    // An out parameter: the implementations' object base already answers GetId() with its GUID.
    virtual void GetId(QString& id) = 0;
    virtual std::int32_t GetLeft() = 0;
    virtual std::int32_t GetTop() = 0;
    virtual std::int32_t GetWidth() = 0;
    virtual std::int32_t GetHeight() = 0;
};

// A layout engine over a graph of entities (identified by text, the braced upper-case GUID text of
// a shape) and relations between them. An engine lives for one run.
struct IAutoLayoutEngine : virtual IUnknown {
    ZMR_INTERFACE("{A0FDAC50-D904-4952-8002-BDE231B54DA6}")
    virtual void AddEntity(const QString& id, std::int32_t width, std::int32_t height) = 0;
    // A relation from the entity of id1 to the entity of id2; a relation naming an id that was not
    // added is ignored.
    virtual void AddRelation(const QString& id1, const QString& id2) = 0;
    virtual void Clear() = 0;
    virtual bool Execute() = 0;
    virtual void SetArea(const TAutoLayoutRect& area) = 0;
    // A new list of IAutoLayoutItem, one per entity.
    virtual com::Ptr<IInterfaceList> GetResults() = 0;
    virtual void SetSpacing(std::int32_t value) = 0;
};

// Offered by engines that can run in more than one direction (AutoLayoutDirection).
struct IAutoLayoutDirection : virtual IUnknown {
    ZMR_INTERFACE("{A1B1BF1E-91BC-460B-9D4A-8AF31054B2C6}")
    virtual std::int32_t GetDirection() = 0;
    virtual void SetDirection(std::int32_t value) = 0;
};

// Where the alphabetic layout put one shape.
struct TAlphabeticAutoLayoutPlacement {
    GUID Id;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Shapes in a near-square grid, grouped by object type and sorted by text within a group. It uses
// no relations.
struct IAlphabeticAutoLayout : virtual IUnknown {
    ZMR_INTERFACE("{DB04B1CB-B721-4C32-8D25-9F50E3DA0825}")
    virtual void SetArea(const TAutoLayoutRect& area) = 0;
    virtual TAutoLayoutRect GetArea() = 0;
    virtual void AddShape(const GUID& id, const QString& text, std::int32_t objectType, std::int32_t width,
                          std::int32_t height) = 0;
    // Sorts and places every shape, then fits the result into the area.
    virtual void Arrange() = 0;
    virtual int Count() = 0;
    // The index-th shape counting through the groups in order; none when out of range.
    virtual std::optional<TAlphabeticAutoLayoutPlacement> Item(int index) = 0;
};

// Gives the lines among a set of shapes right-angled routes that follow the levels of a layout.
struct IAutoLayoutLinesTree : virtual IUnknown {
    ZMR_INTERFACE("{E4E94980-AC3C-4D47-8BF4-B0166037B0B7}")
    // shapes holds IWorkSpaceShape items (other items are skipped); nil or empty routes nothing.
    // Writes the points of the lines of the owning workspace that end at one of the shapes.
    virtual void Run(IQuilList* shapes) = 0;
};

struct TAutoLayoutServices {
    // The engines. Empty: that layout is not available (the creator functions below answer nil).
    com::Ptr<IAutoLayoutEngine> (*CreateTreeEngine)() = nullptr;
    com::Ptr<IAlphabeticAutoLayout> (*CreateAlphabeticLayout)() = nullptr;
    com::Ptr<IAutoLayoutLinesTree> (*CreateLinesTreeTopDown)() = nullptr;
    com::Ptr<IAutoLayoutLinesTree> (*CreateLinesTreeLeftRight)() = nullptr;
    // The application settings, read at each use. Empty: the settings' defaults (0, 100, 100).
    std::int32_t (*AlphabeticalAutolayoutType)() = nullptr;
    std::int32_t (*AutolayoutHorizontalDistanceCoefficient)() = nullptr;
    std::int32_t (*AutolayoutVerticalDistanceCoefficient)() = nullptr;
};

TAutoLayoutServices& AutoLayoutServices();

// The engine of a layout kind (AutoLayoutKind): the tree engine for Tree; nil for kinds that have
// no engine here and when the hook is empty.
com::Ptr<IAutoLayoutEngine> CreateAutoLayoutEngine(std::int32_t kind);
com::Ptr<IAutoLayoutEngine> CreateTreeAutoLayoutEngine();
com::Ptr<IAlphabeticAutoLayout> CreateAlphabeticAutoLayout();
// The lines tree of a direction: TopDown or LeftRight; nil for any other direction or an empty hook.
com::Ptr<IAutoLayoutLinesTree> CreateAutoLayoutLinesTree(std::int32_t direction);

// 0 sorts the alphabetic layout by names, 1 by captions where a shape offers one.
std::int32_t ReadAlphabeticalAutolayoutType();
// The spacing coefficients in per cent, kept within 5 to 300 (the range the options offer), so a
// damaged setting cannot make the layouts' arithmetic overflow.
std::int32_t ReadAutolayoutHorizontalDistanceCoefficient();
std::int32_t ReadAutolayoutVerticalDistanceCoefficient();
