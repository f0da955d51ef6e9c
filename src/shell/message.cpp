#include "shell/message.h"

#include "engine/state.h"
#include "numfmt/bytefile.h"

namespace tavisol {

Message CriticalMessage(std::string text, std::string title) {
    return {std::move(text), std::move(title), MsgIcon::Critical, MsgButtons::Ok};
}

Message QuestionMessage(std::string text, std::string title) {
    return {std::move(text), std::move(title), MsgIcon::Question, MsgButtons::YesNo};
}

namespace {
constexpr const char *ReplaceTitle = "Confirm Save As";
} // namespace

Message ReplaceQuestion(const std::vector<std::filesystem::path> &existing) {
    const auto linkedTo = [](const std::filesystem::path &file) {
        std::error_code ec;
        return std::filesystem::is_symlink(file, ec) ? ", a link to " + numfmt::WrittenFile(file).string()
                                                     : std::string();
    };
    if (existing.size() == 1) {
        const std::string link = linkedTo(existing.front());
        return QuestionMessage(existing.front().string() + link + (link.empty() ? "" : ",") +
                                   " already exists.\rDo you want to replace it?",
                               ReplaceTitle);
    }
    std::string text = "These files already exist:";
    for (const std::filesystem::path &file : existing)
        text += "\r" + file.string() + linkedTo(file);
    return QuestionMessage(text + "\rDo you want to replace them?", ReplaceTitle);
}

std::string MessageLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    bool first = true;
    for (std::string_view l : lines) {
        if (!first)
            text += '\r';
        text += l;
        first = false;
    }
    return text;
}

bool Agreed(const Message &m, MsgAnswer answer) {
    return m.buttons == MsgButtons::YesNo ? answer == MsgAnswer::Yes : true;
}

Message FromEngine(const engine::EngineMessage &m) {
    MsgIcon icon = MsgIcon::Information;
    switch (m.Icon) {
    case engine::MessageIcon::Critical: icon = MsgIcon::Critical; break;
    case engine::MessageIcon::Information: icon = MsgIcon::Information; break;
    case engine::MessageIcon::Question: icon = MsgIcon::Question; break;
    case engine::MessageIcon::Exclamation: icon = MsgIcon::Warning; break;
    }
    return {m.Text, m.Title, icon, MsgButtons::Ok};
}

} // namespace tavisol
