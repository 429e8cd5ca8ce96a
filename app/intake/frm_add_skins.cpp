/*
 * Runs the player's step of adding files to the game's Downloads folder. addFilesToDownloads plans
 * where each file would go and reads facts about each package, both under a busy pointer. It then
 * shows frmAddSkins, a modal list with one row per plan item, and asks Yes or No. On Yes it copies
 * with executeIntake, names the packages that were refused, and refreshes the skin index.
 * frmAddSkins takes the facts as a vector parallel to plan.items, and rowTexts reads the finished
 * rows back as text.
 */
#include "app/intake/frm_add_skins.hpp"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/builder/builder_files.hpp"
#include "app/skin_index/skin_index.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"

namespace app::intake {

// Pairs of a label and its semicolon-separated patterns, all joined by '|': here two pairs, the
// skins and downloads, then all files.
const char* const kAddFileFilter = "Skins and downloads|*.package;*.sims2pack;*.zip;*.rar;*.7z;*.tar;*.tar.gz;*.tgz;"
                                   "*.tar.bz2;*.tar.xz|All files|*";

namespace {
constexpr const char* kTitle = "Add Skins";

/// The busy pointer while downloads are read or copied.
struct Hourglass {
    // The pointer is restored in the destructor, so it comes back even when planning throws.
    // Copying is deleted so that each set is undone exactly once.
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};
}

frmAddSkins::frmAddSkins(const IntakePlan& plan, const std::vector<ItemFacts>& facts, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddSkins"));
    setWindowTitle(QLatin1String(kTitle));
    setModal(true);

    m_lstItems = new QTreeWidget(this);
    m_lstItems->setObjectName(QStringLiteral("lstItems"));
    m_lstItems->setHeaderLabels(
        {QStringLiteral("File"), QStringLiteral("Skin"), QStringLiteral("Goes To"), QStringLiteral("Fits")});
    m_lstItems->setRootIsDecorated(false);
    // facts is read with the same index as plan.items, and only for package rows, so it must have
    // an entry at least for each of those.
    for (std::size_t i = 0; i < plan.items.size(); ++i) {
        const IntakeItem& item = plan.items[i];
        // Only these two states count as packages; every other row shows its state text and the
        // plan's reason.
        const bool package = item.state == IntakeState::ToAdd || item.state == IntakeState::AlreadyInDownloads;
        auto* row = new QTreeWidgetItem(m_lstItems);
        row->setText(0, QString::fromStdString(itemName(item)));
        std::string kind = stateText(item.state), detail = item.reason, where;
        if (package) {
            const ItemFacts& fact = facts[i];
            // Facts not read give "Package", a read skin gives "Skin", and a read non-skin gives
            // "No".
            kind = !fact.read ? "Package" : fact.isSkin ? "Skin" : "No";
            // For a package, the plan's reason is replaced: skins show what they fit, and other
            // packages show nothing.
            detail = fact.isSkin ? fitsText(fact.fits) : "";
            where = item.state == IntakeState::AlreadyInDownloads ? "already in Downloads"
                                                                  : "Downloads/" + item.folder;
        }
        row->setText(1, QString::fromStdString(kind));
        row->setText(2, QString::fromStdString(where));
        row->setText(3, QString::fromStdString(detail));
        // Rows that will not be added are greyed in all four columns.
        if (!package)
            for (int column = 0; column < 4; ++column)
                row->setForeground(column, palette().color(QPalette::Disabled, QPalette::Text));
    }
    m_lstItems->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The first row is selected whenever the list has any rows.
    if (m_lstItems->topLevelItemCount() > 0)
        m_lstItems->setCurrentItem(m_lstItems->topLevelItem(0));

    m_lblQuestion = new QLabel(QStringLiteral("Add these packages to the game's Downloads folder?"), this);
    m_lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    m_lblQuestion->setWordWrap(true);
    m_cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    m_cmdYes->setObjectName(QStringLiteral("cmdYes"));
    // As the default button, Yes is the one Enter presses.
    m_cmdYes->setDefault(true);
    m_cmdNo = new QPushButton(QStringLiteral("&No"), this);
    m_cmdNo->setObjectName(QStringLiteral("cmdNo"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdYes);
    buttons->addWidget(m_cmdNo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lstItems, 1);
    layout->addWidget(m_lblQuestion);
    layout->addLayout(buttons);
    resize(900, 360);
    // Escape also rejects the dialog, which the caller treats as No.
    connect(m_cmdYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdNo, &QPushButton::clicked, this, &QDialog::reject);
}

// Each row's columns are joined by " | ", so a row "x.package", "Skin", "already in Downloads", ""
// reads "x.package | Skin | already in Downloads | ".
std::vector<std::string> frmAddSkins::rowTexts() const
{
    std::vector<std::string> rows;
    for (int i = 0; i < m_lstItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_lstItems->topLevelItem(i);
        QStringList texts;
        for (int column = 0; column < row->columnCount(); ++column)
            texts << row->text(column);
        rows.push_back(texts.join(QStringLiteral(" | ")).toStdString());
    }
    return rows;
}

AddStepResult addFilesToDownloads(QWidget* owner, platform::MessageService& messages,
                                  const std::vector<std::string>& files, const std::string& folder)
{
    // Every early return hands back this default: added false and firstSkin empty.
    AddStepResult result;
    try {
        IntakePlan plan;
        std::vector<ItemFacts> facts;
        {
            // The busy pointer covers only planning and reading, so it is normal again while the
            // dialog waits for an answer.
            Hourglass hourglass;
            plan = planIntake(files, folder, downloadsFolderOf(gstrDataPath));
            facts = readItemFacts(plan, app::builder::tempFile("intake-look.package"));
        }
        const bool anyPackage = std::any_of(plan.items.begin(), plan.items.end(), [](const IntakeItem& item) {
            return item.state == IntakeState::ToAdd || item.state == IntakeState::AlreadyInDownloads;
        });
        // With no package at all, the dialog is not shown; the message lists each item's reason
        // instead.
        if (!anyPackage) {
            std::string text = "Nothing to add: no package was found.";
            for (const IntakeItem& item : plan.items)
                text += "\n" + itemName(item) + ": " + item.reason;
            messages.message(kTitle, text, platform::MessageIcon::Exclamation);
            return result;
        }
        {
            // The dialog is scoped so that it is closed and destroyed before copying starts.
            frmAddSkins list(plan, facts, owner);
            if (list.exec() != QDialog::Accepted)
                return result;
        }
        IntakeResult done;
        {
            Hourglass hourglass;
            done = executeIntake(plan);
        }
        std::string refused;
        // executeIntake starts its result from a copy of plan.items, so index i matches plan.items
        // and facts here.
        for (std::size_t i = 0; i < done.items.size(); ++i) {
            const IntakeItem& item = done.items[i];
            // Only items planned as ToAdd are reported; items refused while planning were already
            // shown in the list.
            if (item.state == IntakeState::Refused && i < facts.size() && plan.items[i].state == IntakeState::ToAdd)
                refused += "\n" + itemName(item) + ": " + item.reason;
            if (item.state != IntakeState::Added && item.state != IntakeState::AlreadyInDownloads)
                continue;
            // A package already in Downloads also counts as added.
            result.added = true;
            // firstSkin is the first skin in plan order, with the path of its copy or of the file
            // already there.
            if (result.firstSkin.empty() && i < facts.size() && facts[i].isSkin)
                result.firstSkin = item.path;
        }
        if (result.added) {
            platform::ScopedSilentMessages quiet;  // damaged packages elsewhere are the search's to name
            app::skin_index::SkinIndex().refresh(gstrDataPath);
        }
        if (!refused.empty())
            messages.message(kTitle, "These packages were not added:" + refused, platform::MessageIcon::Exclamation);
    } catch (const PlacementRefused& refused) {
        messages.message(kTitle, refused.what(), platform::MessageIcon::Exclamation);
    }
    return result;
}

} // namespace app::intake
