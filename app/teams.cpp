/*
 * Collects team names and lets them through only once both rules checks accept them. With onPhones
 * set, the phones are tried first and typing is the fallback. Names that fail send the host back
 * to the prompt with the reason shown.
 */
#include "app/teams.h"

#include "app/phones.h"
#include "qtservices/qttext.h"
#include "rules/night.h"
#include "rules/quiz.h"

namespace app {

namespace {

void tell(QWidget* parent, const QString& problem)
{
    qtservices::showMessageBox(parent, { qtservices::Message::Plain, qtservices::toQString(rules::dialogTitle), problem, {} });
}

} // namespace

std::optional<std::vector<std::u16string>> askForTeams(
    QWidget* parent, int rounds, rules::TurnOrder order, const Host& host, bool onPhones)
{
    if (onPhones) {
        QString error;
        if (auto teams = gatherTeamsOnPhones(rounds, order, error))
            return teams;
        // No teams and no error text is taken as a cancel; only a stated error leads on to typing.
        if (error.isEmpty())
            return std::nullopt;
        // Without the room, the host types the teams in.
        tell(parent, error);
    }
    QStringList typed;
    for (;;) {
        const std::optional<QStringList> asked = host.askTeams(parent, typed);
        if (!asked)
            return std::nullopt;
        // Kept untrimmed and outside the loop, so the next prompt starts from what was just typed.
        typed = *asked;
        std::vector<std::u16string> teams;
        for (const QString& name : typed) {
            if (const QString trimmed = name.trimmed(); !trimmed.isEmpty())
                teams.push_back(qtservices::toText(trimmed));
        }
        auto problem = rules::teamsProblem(teams);
        // Counts the teams left after blank names are dropped.
        if (!problem)
            problem = rules::turnsProblem(rounds, int(teams.size()), order, rules::TeamsFrom::Typed);
        if (!problem)
            return teams;
        tell(parent, QString::fromStdString(*problem));
    }
}

} // namespace app
