// The largest single allocation made while a meter runs, through a
// replacement of the global operator new in test programs that link
// allocation_meter.cpp. It shows how much memory an operation claims at
// once, without limiting it.
#pragma once

#include <cstddef>

class AllocationMeter {
public:
    AllocationMeter();  // starts measuring, from zero
    ~AllocationMeter(); // stops

    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // The largest request made through operator new so far, in bytes.
    size_t largest() const;
};
