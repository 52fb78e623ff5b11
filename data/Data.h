#pragma once

namespace data
{
// Common base of the data classes of the library model.
class Data
{
public:
    virtual ~Data() = default;
};
} // namespace data
