#pragma once
// Implemented by page-control actions: the page number they turn to, so that
// the authoring book can refuse to delete a page such an action needs.
namespace mirtas {

class IPageTarget {
public:
    virtual ~IPageTarget() = default;
    // The page turned to; negative when the action names no fixed page.
    virtual int TargetPage() const = 0;
};

} // namespace mirtas
