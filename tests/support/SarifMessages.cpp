/*
 * Checks that every result's message text in a SARIF log equals its rule's message string with the
 * placeholders filled from the result's arguments. CheckSarifMessages parses the log and turns any
 * JSON error, such as a missing key, a wrong type or an index out of range, into a text.
 * CheckMessages walks the first run's results and finds each rule by ruleIndex, and Filled expands
 * the template. An empty text means all messages agree.
 */
#include "tests/support/SarifMessages.h"

#include <nlohmann/json.hpp>

namespace mkskills {

namespace {

// A SARIF message string with its placeholders filled as a SARIF viewer
// fills them: {N} by argument N, {{ and }} by a brace; the arguments are not
// read again. Empty with Fault set where a placeholder has no argument.
std::string Filled(std::string_view Template, const nlohmann::json& Arguments, std::string& Fault)
{
    std::string Text;
    for (std::size_t At = 0; At < Template.size(); ++At) {
        const char C = Template[At];
        // A doubled brace is literal: "{{0}}" gives "{0}" and reads no argument.
        if ((C == '{' || C == '}') && At + 1 < Template.size() && Template[At + 1] == C) {
            Text += C;
            ++At;
        } else if (C == '{') {
            // With no closing brace, Close - At - 1 wraps to a huge count that substr clamps to
            // the rest of the template, and the npos test below rejects it.
            const std::size_t Close = Template.find('}', At);
            const std::string Digits(Template.substr(At + 1, Close - At - 1));
            // For example, "{1}" with a single argument faults, since 1 is not below the argument
            // count.
            if (Close == std::string_view::npos || Digits.empty() ||
                Digits.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(Digits) >= Arguments.size()) {
                Fault = "the message string " + std::string(Template) + " has no argument " + Digits;
                return {};
            }
            const std::size_t Index = std::stoul(Digits);
            Text += Arguments.at(Index).get<std::string>();
            // The loop's increment then steps past the closing brace.
            At = Close;
        } else {
            Text += C;
        }
    }
    return Text;
}

std::string CheckMessages(const nlohmann::json& Log)
{
    const nlohmann::json& Run = Log.at("runs").at(0);
    const nlohmann::json& Rules = Run.at("tool").at("driver").at("rules");
    for (const nlohmann::json& Result : Run.at("results")) {
        const nlohmann::json& Message = Result.at("message");
        const nlohmann::json& Strings = Rules.at(Result.at("ruleIndex").get<std::size_t>()).at("messageStrings");
        const std::string Id = Message.value("id", "");
        if (!Strings.contains(Id))
            return "the rule of " + Result.at("ruleId").get<std::string>() + " has no message string " + Id;
        std::string Fault;
        const std::string Text = Filled(Strings.at(Id).at("text").get<std::string>(),
                                        Message.value("arguments", nlohmann::json::array()), Fault);
        if (!Fault.empty())
            return Fault;
        if (Text != Message.at("text"))
            return "the message " + Id + " filled is \"" + Text + "\", its text \"" +
                   Message.at("text").get<std::string>() + "\"";
    }
    return {};
}

} // namespace

std::string CheckSarifMessages(std::string_view Log)
{
    try {
        return CheckMessages(nlohmann::json::parse(Log));
    } catch (const nlohmann::json::exception& Error) {
        // A missing key or a non-string argument throws a JSON exception, so each of those ends up
        // here too.
        return std::string("the SARIF log does not parse: ") + Error.what();
    }
}

} // namespace mkskills
