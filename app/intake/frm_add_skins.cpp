#include "app/intake/frm_add_skins.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/skin_index/skin_index.hpp"
#include "platform/error_trap.hpp"
#include "platform/game_folders.hpp"

namespace app::intake {

const char* const kAddFileFilter = "Skins and downloads|*.package;*.sims2pack;*.zip;*.rar;*.7z;*.tar;*.tar.gz;*.tgz;"
                                   "*.tar.bz2;*.tar.xz|All files|*";

namespace {
constexpr const char* kTitle = "Add Skins";
}

frmAddSkins::frmAddSkins(const std::vector<AddItem>& items, const std::string& folder, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddSkins"));
    setWindowTitle(QLatin1String(kTitle));
    setModal(true);

    m_lstItems = new QTreeWidget(this);
    m_lstItems->setObjectName(QStringLiteral("lstItems"));
    m_lstItems->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Skin"), QStringLiteral("Fits")});
    m_lstItems->setRootIsDecorated(false);
    for (const AddItem& item : items) {
        const bool skipped = !item.skipReason.empty();
        auto* row = new QTreeWidgetItem(m_lstItems);
        row->setText(0, QString::fromStdString(item.name));
        row->setText(1, skipped ? QStringLiteral("Skipped") : item.isSkin ? QStringLiteral("Skin") : QStringLiteral("No"));
        row->setText(2, QString::fromStdString(skipped ? item.skipReason : item.isSkin ? fitsText(item.fits) : ""));
        if (skipped)
            row->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    }
    m_lstItems->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (m_lstItems->topLevelItemCount() > 0)
        m_lstItems->setCurrentItem(m_lstItems->topLevelItem(0));

    m_lblQuestion = new QLabel(QString::fromStdString("Add these files to the game's Downloads folder, in Downloads/" +
                                                      folder + "?"),
                               this);
    m_lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    m_lblQuestion->setWordWrap(true);
    m_cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    m_cmdYes->setObjectName(QStringLiteral("cmdYes"));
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
    resize(640, 320);
    connect(m_cmdYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdNo, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<std::string> frmAddSkins::rowTexts() const
{
    std::vector<std::string> rows;
    for (int i = 0; i < m_lstItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_lstItems->topLevelItem(i);
        rows.push_back((row->text(0) + QStringLiteral(" | ") + row->text(1) + QStringLiteral(" | ") + row->text(2))
                           .toStdString());
    }
    return rows;
}

AddStepResult addFilesToDownloads(QWidget* owner, platform::MessageService& messages,
                                  const std::vector<std::string>& files, const std::string& folder)
{
    AddStepResult result;
    try {
        DownloadsPlacement placement(downloadsFolderOf(gstrDataPath), folder);
        std::vector<AddItem> items;
        bool anyPackage = false;
        for (const std::string& file : files) {
            items.push_back(describeLooseFile(file));
            anyPackage = anyPackage || items.back().skipReason.empty();
        }
        if (!anyPackage) {
            std::string text = "Nothing to add: no package was found.";
            for (const AddItem& item : items)
                text += "\n" + item.name + ": " + item.skipReason;
            messages.message(kTitle, text, platform::MessageIcon::Exclamation);
            return result;
        }
        {
            frmAddSkins list(items, placement.relativeFolder(), owner);
            if (list.exec() != QDialog::Accepted)
                return result;
        }
        const AddOutcome outcome = addItems(placement, items);
        result.added = !outcome.added.empty() || !outcome.alreadyThere.empty();
        result.firstSkin = outcome.firstSkin;
        if (result.added) {
            platform::ScopedSilentMessages quiet;  // damaged packages elsewhere are the search's to name
            app::skin_index::SkinIndex().refresh(gstrDataPath);
        }
        if (!outcome.problems.empty()) {
            std::string text = "These files were not added:";
            for (const std::string& problem : outcome.problems)
                text += "\n" + problem;
            messages.message(kTitle, text, platform::MessageIcon::Exclamation);
        }
    } catch (const PlacementRefused& refused) {
        messages.message(kTitle, refused.what(), platform::MessageIcon::Exclamation);
    }
    return result;
}

} // namespace app::intake
