// The one error type of the program's own code. Host failures derive from it
// and give their own kind name for the error report.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace mkskills {

class Exception : public std::exception {
public:
    explicit Exception(const std::string& Message) : Text(std::make_shared<const std::string>(Message)) {}

    // The whole message: a reference's text may put a NUL into it, where what() would stop.
    const std::string& Message() const noexcept { return *Text; }
    const char* what() const noexcept override { return Text->c_str(); }

    // The name the error report shows for this kind of error.
    virtual const char* KindName() const noexcept { return "Exception"; }

    // The address the error report shows, as eight hex digits: a fixed value
    // for each kind of error, so that the same error gives the same report on
    // every run, build and system.
    virtual std::uint32_t ReportAddress() const noexcept { return 0x00401000; }

private:
    // Kept once, and shared by the copies a throw makes, so that copying the
    // error cannot fail.
    std::shared_ptr<const std::string> Text;
};

} // namespace mkskills
