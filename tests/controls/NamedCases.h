#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kelvo::test
{

/** Names each instance of a table-driven test after its case's `name`, so a failure says which
    row of the table broke. */
struct CaseName
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace kelvo::test
