#pragma once
// EventParam: the small record that travels with a controller-bus event. Each field
// holds any value (a number, an enum, a string, an object pointer) or nothing.
// Listeners receive it as a const reference, so no listener can change what the
// next one sees. Constructors fill the fields from the front.

#include <any>

namespace Tavo {

struct EventParam {
    std::any sender;
    std::any p0;
    std::any p1;
    std::any p2;
    std::any p3;
    std::any p4;

    EventParam() = default;
    explicit EventParam(std::any sender) : sender(std::move(sender)) {}
    EventParam(std::any sender, std::any p0) : sender(std::move(sender)), p0(std::move(p0)) {}
    EventParam(std::any sender, std::any p0, std::any p1)
        : sender(std::move(sender)), p0(std::move(p0)), p1(std::move(p1)) {}
    EventParam(std::any sender, std::any p0, std::any p1, std::any p2)
        : sender(std::move(sender)), p0(std::move(p0)), p1(std::move(p1)), p2(std::move(p2)) {}
    EventParam(std::any sender, std::any p0, std::any p1, std::any p2, std::any p3)
        : sender(std::move(sender)),
          p0(std::move(p0)),
          p1(std::move(p1)),
          p2(std::move(p2)),
          p3(std::move(p3)) {}
    EventParam(std::any sender, std::any p0, std::any p1, std::any p2, std::any p3, std::any p4)
        : sender(std::move(sender)),
          p0(std::move(p0)),
          p1(std::move(p1)),
          p2(std::move(p2)),
          p3(std::move(p3)),
          p4(std::move(p4)) {}
};

}  // namespace Tavo
