/*
 * Holds the fixed roster of looks for each edition. npcLooks returns 30 looks for edition 0, 12
 * for edition 1, 7 for edition 2 and an empty list for any other number. Each row goes through the
 * look helper, which fills a Look in member order. Shared palette constants keep the male and
 * female versions of a job in matching clothes. List order becomes cell order in a strip, and
 * callers that pick a look by index depend on it.
 */
#include "npc_looks.hpp"

namespace pictures {
namespace {

// Skin tones, from lightest to deepest.
const QColor kLight(245, 210, 180);
const QColor kTan(215, 165, 120);
const QColor kBrown(150, 100, 65);
const QColor kDeep(105, 70, 45);

// Hair colours; every elder row uses kGrey.
const QColor kBlonde(235, 200, 110);
const QColor kAuburn(160, 70, 35);
const QColor kBrunette(95, 60, 35);
const QColor kBlack(35, 30, 30);
const QColor kGrey(200, 200, 205);

// Same value as kWhite in figure.cpp. Each sits in its own unnamed namespace, so the two do not
// clash at link time.
const QColor kWhite(250, 250, 250);
const QColor kNavy(30, 45, 110);
const QColor kDenim(60, 90, 150);
const QColor kKhaki(190, 170, 120);
const QColor kCharcoal(55, 55, 60);

// Arguments follow Look's member order, because the braced return fills the members in that order.
// Swapping two QColor arguments would still compile but swap the colours. skirt defaults to false,
// so only skirted rows pass it.
Look look(const char* name, Age age, Gender gender, QColor skin, QColor hair, QColor top, QColor bottom,
          QColor accent, Prop prop, bool skirt = false)
{
    // The const char* name is converted to a QString here.
    return {name, age, gender, skin, hair, top, bottom, accent, prop, skirt};
}

// One-letter aliases keep each roster row on one line.
constexpr Age T = Age::Teen;
constexpr Age A = Age::Adult;
constexpr Age E = Age::Elder;
constexpr Gender F = Gender::Female;
constexpr Gender M = Gender::Male;

} // namespace

std::vector<Look> npcLooks(int edition)
{
    // Job colours shared by the male and female row of each pair, so both wear the same uniform.
    const QColor policeBlue(25, 50, 140), fireRed(200, 35, 30), fireTan(150, 120, 60);
    const QColor mailBlue(70, 110, 170), pizzaRed(210, 50, 40), groceryGreen(60, 140, 70);
    switch (edition) {
    // Edition 0 is the base roster. titlePicture and appIcon read indices 0, 7 and 9 from it, so
    // inserting rows above those changes the figures they show.
    case 0:
        return {
            look("Female Maid", A, F, kLight, kBrunette, QColor(40, 40, 50), QColor(40, 40, 50), QColor(170, 40, 60), Prop::Apron, true),
            look("Male Maid", A, M, kBrown, kBlack, QColor(60, 60, 70), QColor(60, 60, 70), QColor(170, 40, 60), Prop::Apron),
            look("Female Gardener", A, F, kTan, kAuburn, QColor(90, 150, 70), kDenim, QColor(60, 120, 50), Prop::StrawHat),
            look("Male Gardener", A, M, kLight, kBlonde, QColor(90, 150, 70), QColor(70, 110, 60), QColor(60, 120, 50), Prop::StrawHat),
            look("Female Handyman", E, F, kLight, kGrey, QColor(200, 120, 50), kDenim, kKhaki, Prop::ToolBelt),
            look("Male Handyman", E, M, kTan, kGrey, QColor(170, 50, 40), kDenim, kKhaki, Prop::ToolBelt),
            look("Female Police Officer", A, F, kBrown, kBlack, policeBlue, policeBlue, QColor(20, 30, 80), Prop::PoliceCap),
            look("Male Police Officer", A, M, kLight, kBrunette, policeBlue, policeBlue, QColor(20, 30, 80), Prop::PoliceCap),
            look("Female Firefighter", A, F, kTan, kAuburn, fireTan, fireTan, fireRed, Prop::Helmet),
            look("Male Firefighter", A, M, kDeep, kBlack, fireTan, fireTan, fireRed, Prop::Helmet),
            look("Female Mail Carrier", A, F, kLight, kBlonde, mailBlue, kNavy, kNavy, Prop::MailBag, true),
            look("Male Mail Carrier", A, M, kBrown, kBlack, mailBlue, kNavy, kNavy, Prop::MailBag),
            look("Female Pizza Delivery", A, F, kTan, kBrunette, pizzaRed, kCharcoal, pizzaRed, Prop::PizzaBox),
            look("Male Pizza Delivery", A, M, kLight, kAuburn, pizzaRed, kCharcoal, pizzaRed, Prop::PizzaBox),
            look("Female Grocery Delivery", A, F, kBrown, kBlack, groceryGreen, kKhaki, groceryGreen, Prop::GroceryBag),
            look("Male Grocery Delivery", A, M, kLight, kBrunette, groceryGreen, kKhaki, groceryGreen, Prop::GroceryBag),
            look("Female Driver", A, F, kLight, kBrunette, kCharcoal, kCharcoal, kBlack, Prop::DriverCap, true),
            look("Male Driver", A, M, kDeep, kBlack, kCharcoal, kCharcoal, kBlack, Prop::DriverCap),
            look("Female Burglar", A, F, kLight, kBlack, kBlack, kBlack, kBlack, Prop::BurglarMask),
            look("Male Burglar", A, M, kTan, kBrunette, kBlack, kBlack, kBlack, Prop::BurglarMask),
            look("Female Newspaper", T, F, kLight, kAuburn, QColor(240, 190, 40), kDenim, QColor(200, 60, 50), Prop::Newspapers),
            look("Male Newspaper", T, M, kBrown, kBlack, QColor(80, 160, 200), kDenim, QColor(200, 60, 50), Prop::Newspapers),
            look("Female Clerk", T, F, kTan, kBrunette, kWhite, kCharcoal, QColor(40, 110, 160), Prop::NameTag, true),
            look("Male Clerk", T, M, kLight, kBlonde, kWhite, kCharcoal, QColor(40, 110, 160), Prop::NameTag),
            look("Female Exterminator", A, F, kLight, kBlonde, QColor(120, 130, 60), QColor(120, 130, 60), QColor(90, 100, 40), Prop::Sprayer),
            look("Male Exterminator", A, M, kBrown, kBrunette, QColor(120, 130, 60), QColor(120, 130, 60), QColor(90, 100, 40), Prop::Sprayer),
            look("Social Worker", A, F, kLight, kBrunette, QColor(110, 80, 130), QColor(60, 50, 70), kWhite, Prop::Clipboard, true),
            look("Nanny", E, F, kLight, kGrey, QColor(80, 60, 110), QColor(80, 60, 110), QColor(60, 40, 90), Prop::NannyBag, true),
            look("Nanny Alternate", E, F, kBrown, kGrey, QColor(40, 110, 100), QColor(40, 110, 100), QColor(20, 80, 70), Prop::NannyBag, true),
            look("Repoman", A, M, kTan, kBlack, QColor(90, 90, 95), kCharcoal, kWhite, Prop::Clipboard),
        };
    // Edition 1: twelve looks, drawn on the green background.
    case 1:
        return {
            look("Female Food Service", E, F, kLight, kGrey, kWhite, QColor(90, 90, 100), kWhite, Prop::Hairnet),
            look("Male Food Service", E, M, kTan, kGrey, kWhite, QColor(90, 90, 100), kWhite, Prop::Hairnet),
            look("Female Bartender", A, F, kLight, kAuburn, kWhite, kBlack, QColor(150, 20, 40), Prop::BowTie),
            look("Male Bartender", A, M, kBrown, kBlack, kWhite, kBlack, QColor(150, 20, 40), Prop::BowTie),
            look("Female Chinese Delivery", A, F, kTan, kBlack, QColor(190, 30, 30), kCharcoal, QColor(230, 180, 40), Prop::TakeoutBox),
            look("Male Chinese Delivery", A, M, kLight, kBlack, QColor(190, 30, 30), kCharcoal, QColor(230, 180, 40), Prop::TakeoutBox),
            look("Female Barista", A, F, kLight, kBrunette, QColor(40, 40, 45), kCharcoal, QColor(30, 110, 70), Prop::CoffeeCup),
            look("Male Barista", A, M, kDeep, kBlack, QColor(40, 40, 45), kCharcoal, QColor(30, 110, 70), Prop::CoffeeCup),
            look("Female Coach", E, F, kTan, kGrey, QColor(30, 70, 150), QColor(30, 70, 150), QColor(240, 180, 30), Prop::Whistle),
            look("Male Coach", E, M, kLight, kGrey, QColor(30, 70, 150), QColor(30, 70, 150), QColor(240, 180, 30), Prop::Whistle),
            look("Cheerleader", A, F, kLight, kBlonde, QColor(180, 30, 50), kWhite, QColor(250, 200, 40), Prop::PomPoms, true),
            look("Cheerleader Alternate", A, F, kBrown, kBlack, QColor(30, 90, 170), kWhite, kWhite, Prop::PomPoms, true),
        };
    // Edition 2: seven looks. Index 5, Male Chef, appears on the title picture.
    case 2:
        return {
            look("Female Waiter", A, F, kLight, kBrunette, kWhite, kBlack, QColor(150, 20, 40), Prop::Tray, true),
            look("Male Waiter", A, M, kTan, kBlack, kWhite, kBlack, QColor(150, 20, 40), Prop::Tray),
            look("Female Waiter Alternate", A, F, kBrown, kBlack, QColor(230, 220, 200), QColor(60, 30, 30), QColor(20, 20, 20), Prop::Tray, true),
            look("Male Waiter Alternate", A, M, kLight, kBlonde, QColor(230, 220, 200), QColor(60, 30, 30), QColor(20, 20, 20), Prop::Tray),
            look("Female Chef", E, F, kLight, kGrey, kWhite, QColor(60, 60, 65), QColor(200, 40, 40), Prop::ChefHat),
            look("Male Chef", E, M, kBrown, kGrey, kWhite, QColor(60, 60, 65), QColor(200, 40, 40), Prop::ChefHat),
            look("Gypsy", E, F, kTan, kGrey, QColor(150, 40, 120), QColor(190, 110, 30), QColor(120, 20, 90), Prop::Headscarf, true),
        };
    // Any other edition number yields no looks.
    default:
        return {};
    }
}

} // namespace pictures
