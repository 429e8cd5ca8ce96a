#pragma once
// A standing figure in work clothes, drawn with QPainter into one NPC cell.
#include <QColor>
#include <QString>

class QPainter;

namespace pictures {

enum class Age { Teen, Adult, Elder };
enum class Gender { Female, Male };

/// What the figure holds or wears besides its clothes.
enum class Prop {
    None,
    Apron,          // maid: white apron and a feather duster
    StrawHat,       // gardener: straw hat and a trowel
    ToolBelt,       // handyman: tool belt and a wrench
    PoliceCap,      // police: peaked cap and badge
    Helmet,         // firefighter: helmet and reflective stripes
    MailBag,        // mail carrier: cap and shoulder bag
    PizzaBox,       // pizza delivery: cap and a pizza box
    GroceryBag,     // grocery delivery: a bag of groceries
    DriverCap,      // driver: peaked cap and car keys
    BurglarMask,    // burglar: eye mask, striped shirt, sack
    Newspapers,     // newspaper delivery: bag of papers
    NameTag,        // clerk: vest with a name tag
    Sprayer,        // exterminator: tank and spray wand
    Clipboard,      // social worker, repoman: clipboard
    NannyBag,       // nanny: bonnet and carpet bag
    Hairnet,        // food service: hairnet, apron, ladle
    BowTie,         // bartender, waiter: bow tie and vest
    TakeoutBox,     // Chinese delivery: takeout carton
    CoffeeCup,      // barista: apron and a cup
    Whistle,        // coach: cap and whistle
    PomPoms,        // cheerleader: pom-poms
    Tray,           // waiter: tray on one hand
    ChefHat,        // chef: toque and neckerchief
    Headscarf,      // gypsy: headscarf, hoop earrings, crystal ball
};

struct Look {
    QString name;
    Age age = Age::Adult;
    Gender gender = Gender::Female;
    QColor skin;
    QColor hair;
    QColor top;
    QColor bottom;
    QColor accent;  // cap, apron trim, tie ...
    Prop prop = Prop::None;
    bool skirt = false;
};

/// Paints one cell (98 x 260) at the painter's origin: background, name,
/// age and gender line, and the figure.
void paintCell(QPainter& p, const Look& look, const QColor& background);

/// Paints only the figure, its feet at (centreX, feetY), scaled.
void paintFigure(QPainter& p, const Look& look, double centreX, double feetY, double scale);

} // namespace pictures
