#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

/** An environment variable set to the value, or unset for none, while the object lives; then put
    back as it was, unset if it was.
*/
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (std::string variableName, const char* value)
        : name (std::move (variableName))
    {
        if (const auto* const old = std::getenv (name.c_str()))
            previous = old;

        set (value);
    }

    ~ScopedEnvironmentVariable() { set (previous ? previous->c_str() : nullptr); }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    void set (const char* value) const
    {
        if (value != nullptr)
            ::setenv (name.c_str(), value, 1);
        else
            ::unsetenv (name.c_str());
    }

    const std::string name;
    std::optional<std::string> previous;
};
