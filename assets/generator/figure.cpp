/*
 * Draws one townie figure and its labelled cell with QPainter. Positions are in figure units, with
 * the feet at y = 0 and up negative. paintFigure sets one translate and scale, then calls the part
 * painters in a fixed back-to-front order, so later parts cover earlier ones: back hair, legs,
 * torso, arms, face, top hair, then the prop. The small shape helpers set the pen they need before
 * drawing, so a part does not rely on pen state left by an earlier one. paintCell adds the sky
 * gradient, the floor shadow and the shrink-to-fit name above the figure.
 */
#include "figure.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace pictures {
namespace {

// Figure units: feet at y = 0, up is negative; an adult's head top is near -205.
constexpr double kHeadY = -190;
// Head radius. With kHeadY the skull spans y -205 to -175, and hair, hats and caps are all sized
// from these two values.
constexpr double kHeadR = 15;

// Filled circle centred on (x, y), outlined in a shade 150% darker than the fill; used for heads,
// hands and round props.
void disc(QPainter& p, double x, double y, double r, const QColor& c)
{
    p.setPen(QPen(c.darker(150), 1));
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r);
}

// Rounded rectangle from its top-left corner (x, y), outlined the same way as disc; a radius of 0
// gives the sharp corners used for stripes.
void box(QPainter& p, double x, double y, double w, double h, const QColor& c, double radius = 2)
{
    p.setPen(QPen(c.darker(150), 1));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(x, y, w, h), radius, radius);
}

// Line with round caps, so each end reaches width/2 past a and b. Only the pen is set, since
// drawLine does not use the brush.
void stroke(QPainter& p, QPointF a, QPointF b, double width, const QColor& c)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// Closed, filled polygon through the points in the given order; the initializer list is turned
// into a QList to build the QPolygonF.
void polygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& c)
{
    p.setPen(QPen(c.darker(150), 1));
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

bool male(const Look& l) { return l.gender == Gender::Male; }
// Half shoulder width: 23 for men and 19 for women. Arms, hands, stripes and vests are placed from
// it, so the clothes follow the body shape.
double shoulder(const Look& l) { return male(l) ? 23 : 19; }

const QColor kWhite(250, 250, 250);
const QColor kDark(40, 40, 45);

// Draws a 36 by 44 block of hair from y -204 to -160 behind the head. It must run before the torso
// and face so they cover its lower part. Men, elders and anyone in a hairnet or headscarf get
// none.
void paintLongHairBehind(QPainter& p, const Look& l)
{
    if (male(l) || l.age == Age::Elder || l.prop == Prop::Hairnet || l.prop == Prop::Headscarf)
        return;
    box(p, -18, kHeadY - 14, 36, 44, l.hair, 10);
}

void paintLegs(QPainter& p, const Look& l)
{
    // A skirt shows bare legs: two skin strokes, then the skirt trapezoid over their tops, flaring
    // from 34 to 54 units wide. Without a skirt, two trouser boxes run from the hip at -101 down
    // to -6, just above the shoes.
    if (l.skirt) {
        stroke(p, {-7, -62}, {-8, -8}, 8, l.skin);
        stroke(p, {7, -62}, {8, -8}, 8, l.skin);
        polygon(p, {{-17, -100}, {17, -100}, {27, -56}, {-27, -56}}, l.bottom);
    } else {
        box(p, -16, -101, 15, 95, l.bottom, 3);
        box(p, 1, -101, 15, 95, l.bottom, 3);
    }
    // Teens get light trainers and everyone else dark shoes. The ellipses are centred at y -4 with
    // a 4.5 half-height, so they reach just past the feet line.
    const QColor shoes = l.age == Age::Teen ? QColor(230, 230, 235) : kDark;
    p.setPen(QPen(shoes.darker(160), 1));
    p.setBrush(shoes);
    p.drawEllipse(QPointF(-10, -4), 10, 4.5);
    p.drawEllipse(QPointF(10, -4), 10, 4.5);
}

void paintTorso(QPainter& p, const Look& l)
{
    // Men get a straight trapezoid from the shoulders at -168 to the hips at -97. Women get a
    // six-point outline pinched to 14 at y -132 for a waist.
    const double s = shoulder(l);
    if (male(l))
        polygon(p, {{-s, -168}, {s, -168}, {18, -97}, {-18, -97}}, l.top);
    else
        polygon(p, {{-s, -168}, {s, -168}, {14, -132}, {18, -97}, {-18, -97}, {-14, -132}}, l.top);
    // The neck spans -178 to -167 and is drawn after the torso, so it covers the collar edge at
    // -168.
    box(p, -5, -178, 10, 11, l.skin, 1);  // neck
}

void paintArms(QPainter& p, const Look& l)
{
    // Arms start 2 units inside the shoulder and slant 5 units outward. For a man s = 21, so the
    // hands land at x ±26, which is shoulder + 3, the hand position paintHeldProp uses.
    const double s = shoulder(l) - 2;
    stroke(p, {-s, -163}, {-s - 5, -106}, 10, l.top);
    stroke(p, {s, -163}, {s + 5, -106}, 10, l.top);
    disc(p, -s - 5, -101, 5, l.skin);
    disc(p, s + 5, -101, 5, l.skin);
}

void paintFace(QPainter& p, const Look& l)
{
    // Qt arc angles are in sixteenths of a degree and run counter-clockwise from 3 o'clock, so the
    // span from 200 to 340 degrees is the lower part of the ellipse: a smile.
    disc(p, 0, kHeadY, kHeadR, l.skin);
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    p.drawEllipse(QPointF(-5, kHeadY - 2), 1.7, 1.9);
    p.drawEllipse(QPointF(5, kHeadY - 2), 1.7, 1.9);
    p.setPen(QPen(QColor(150, 60, 60), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-5, kHeadY + 2, 10, 6), 200 * 16, 140 * 16);
    if (l.gender == Gender::Female) {  // lips and lashes
        p.setPen(QPen(QColor(200, 60, 80), 1.6));
        p.drawArc(QRectF(-3.5, kHeadY + 4, 7, 4), 200 * 16, 140 * 16);
        p.setPen(QPen(kDark, 1));
        p.drawLine(QPointF(-7.5, kHeadY - 4.5), QPointF(-6.5, kHeadY - 3.5));
        p.drawLine(QPointF(7.5, kHeadY - 4.5), QPointF(6.5, kHeadY - 3.5));
    }
    // Two lens rings around the eyes, joined by a short bridge, and one forehead line drawn in a
    // darker skin tone.
    if (l.age == Age::Elder) {  // glasses and wrinkles
        p.setPen(QPen(QColor(70, 70, 80), 1));
        p.drawEllipse(QPointF(-5, kHeadY - 2), 4, 3.5);
        p.drawEllipse(QPointF(5, kHeadY - 2), 4, 3.5);
        p.drawLine(QPointF(-1, kHeadY - 2), QPointF(1, kHeadY - 2));
        p.setPen(QPen(l.skin.darker(140), 0.8));
        p.drawLine(QPointF(-6, kHeadY - 9), QPointF(6, kHeadY - 9));
    }
    if (l.age == Age::Teen) {  // freckles
        p.setPen(Qt::NoPen);
        p.setBrush(l.skin.darker(125));
        for (double x : {-8.0, -6.0, 6.0, 8.0})
            p.drawEllipse(QPointF(x, kHeadY + 3), 0.8, 0.8);
    }
    // A thick round-capped line in the hair colour, laid over the top of the mouth.
    if (male(l) && l.age == Age::Elder) {  // moustache
        p.setPen(QPen(l.hair, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-5, kHeadY + 3), QPointF(5, kHeadY + 3));
    }
}

void paintHairOnTop(QPainter& p, const Look& l)
{
    // Hats that cover the whole head skip hair entirely. Every other prop is painted later, over
    // this hair.
    if (l.prop == Prop::Headscarf || l.prop == Prop::Helmet || l.prop == Prop::ChefHat)
        return;
    p.setPen(QPen(l.hair.darker(130), 1));
    p.setBrush(l.hair);
    // One unit larger than the head on each side, so the hair outline shows around the skull: 32
    // wide, from y -207.
    const QRectF skull(-kHeadR - 1, kHeadY - kHeadR - 2, 2 * kHeadR + 2, 2 * kHeadR + 2);
    // Elder men get two side tufts near 9 and 3 o'clock (140 to 200 and -20 to 40 degrees) on the
    // skull rect with its top lowered 4 units. The early return skips the bun and fringe.
    if (male(l) && l.age == Age::Elder) {  // thinning on top: only the sides
        p.drawChord(skull.adjusted(0, 4, 0, 0), 140 * 16, 60 * 16);
        p.drawChord(skull.adjusted(0, 4, 0, 0), -20 * 16, 60 * 16);
        return;
    }
    // Everyone else gets a crown of hair: the chord from 10 to 170 degrees covers the skull above
    // the eyes.
    p.drawChord(skull, 10 * 16, 160 * 16);
    if (!male(l) && l.age == Age::Elder)  // bun
        disc(p, 0, kHeadY - kHeadR - 5, 7, l.hair);
    // Younger women also get a fringe: the lower part of a flat 14-unit-high ellipse laid across
    // the top of the forehead.
    if (!male(l) && l.age != Age::Elder)  // fringe
        p.drawChord(QRectF(-kHeadR, kHeadY - kHeadR - 4, 2 * kHeadR, 14), 180 * 16, 140 * 16);
}

// The crown is the top half of an ellipse lifted 3 units above the skull. The peak runs from x -18
// to 24, so it sticks out further on the right.
void paintCap(QPainter& p, const QColor& c, bool peak = true)
{
    p.setPen(QPen(c.darker(150), 1));
    p.setBrush(c);
    p.drawChord(QRectF(-kHeadR - 1, kHeadY - kHeadR - 5, 2 * kHeadR + 2, 2 * kHeadR), 0, 180 * 16);
    if (peak)
        box(p, -kHeadR - 3, kHeadY - 6, 2 * kHeadR + 12, 4, c.darker(120), 2);
}

// Draws the prop and any uniform details last, over the finished figure, so hats cover the hair
// from paintHairOnTop. Each case stands alone, and several reuse paintCap for their headwear.
void paintHeldProp(QPainter& p, const Look& l)
{
    // hx matches the hand x from paintArms: 26 for men and 22 for women. -hx is the other hand,
    // and hy is the height of both hand centres.
    const double hx = shoulder(l) + 3;  // right hand x
    const double hy = -101;
    switch (l.prop) {
    case Prop::Apron:
        polygon(p, {{-12, -140}, {12, -140}, {16, -70}, {-16, -70}}, kWhite);
        box(p, -14, -128, 28, 3, l.accent, 1);
        // The duster is held up from the -hx hand, with its head 47 units above the hand.
        stroke(p, {-hx, hy}, {-hx - 4, hy - 40}, 2.5, QColor(120, 80, 40));  // duster handle
        disc(p, -hx - 5, hy - 47, 9, QColor(245, 210, 120));
        break;
    case Prop::StrawHat:
        p.setPen(QPen(QColor(170, 130, 50), 1));
        p.setBrush(QColor(235, 200, 110));
        p.drawEllipse(QPointF(0, kHeadY - 10), 27, 6);
        p.drawChord(QRectF(-13, kHeadY - 27, 26, 28), 0, 180 * 16);
        box(p, -13, kHeadY - 15, 26, 3, l.accent, 1);
        // The trowel hangs below the hand: a shaft, then a triangular blade pointing down.
        stroke(p, {hx, hy}, {hx, hy + 22}, 3, QColor(130, 130, 140));  // trowel
        polygon(p, {{hx - 4, hy + 22}, {hx + 4, hy + 22}, {hx, hy + 34}}, QColor(170, 170, 180));
        break;
    case Prop::ToolBelt:
        box(p, -19, -106, 38, 8, QColor(120, 75, 35), 1);
        box(p, -18, -100, 10, 12, QColor(140, 90, 45), 1);
        box(p, 8, -100, 10, 12, QColor(140, 90, 45), 1);
        stroke(p, {hx, hy}, {hx + 2, hy + 28}, 4, QColor(150, 150, 160));  // wrench
        disc(p, hx + 2, hy + 30, 5, QColor(150, 150, 160));
        break;
    case Prop::PoliceCap:
        paintCap(p, l.accent);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 200, 40));
        // The cap badge sits on the crown, just above the peak at kHeadY - 6.
        p.drawEllipse(QPointF(0, kHeadY - 15), 3, 3);  // cap badge
        p.drawEllipse(QPointF(-10, -150), 4, 4.5);     // chest badge
        box(p, -19, -106, 38, 6, kDark, 1);            // duty belt
        break;
    case Prop::Helmet:
        p.setPen(QPen(l.accent.darker(150), 1));
        p.setBrush(l.accent);
        // Wider and taller than paintCap's crown, and it gets a separate brim ellipse.
        p.drawChord(QRectF(-kHeadR - 3, kHeadY - kHeadR - 8, 2 * kHeadR + 6, 2 * kHeadR + 4), 0, 180 * 16);
        p.drawEllipse(QPointF(0, kHeadY - 7), 25, 5);
        box(p, -4, kHeadY - 22, 8, 9, QColor(240, 200, 40), 1);  // shield
        // The two chest stripes span the shoulder width less 1 on each side, so they match the
        // torso edge for either gender. A third stripe crosses the legs at -40.
        for (double y : {-145.0, -115.0})
            box(p, -shoulder(l) + 1, y, 2 * shoulder(l) - 2, 4, QColor(230, 230, 60), 0);
        box(p, -16, -40, 32, 4, QColor(230, 230, 60), 0);
        break;
    case Prop::MailBag:
        paintCap(p, l.accent);
        // The strap runs from the left shoulder across the chest to the bag at the right hip.
        stroke(p, {-shoulder(l), -166}, {14, -112}, 4, QColor(110, 70, 40));
        box(p, 6, -122, 24, 20, QColor(140, 95, 55), 3);
        box(p, 12, -116, 12, 7, kWhite, 0);  // a letter
        break;
    case Prop::PizzaBox:
        paintCap(p, l.accent);
        box(p, -30, -112, 60, 9, kWhite, 1);
        box(p, -14, -110, 28, 5, l.accent, 1);
        break;
    case Prop::GroceryBag:
        paintCap(p, l.accent);
        stroke(p, {hx - 4, hy - 32}, {hx - 2, hy - 44}, 5, QColor(60, 160, 60));  // leek
        box(p, hx - 14, hy - 30, 26, 32, QColor(200, 160, 110), 2);
        disc(p, hx + 6, hy - 32, 5, QColor(220, 50, 40));  // apple
        break;
    case Prop::DriverCap:
        paintCap(p, l.accent);
        box(p, -3, -166, 6, 26, l.accent, 1);  // tie
        disc(p, hx + 2, hy + 8, 3, QColor(200, 200, 60));  // key ring
        break;
    case Prop::BurglarMask:
        // Six white stripes, at y -160 to -110 in steps of 10, across the shirt. Then a dark band
        // over the eyes (eyes at kHeadY - 2) and a dark cap with no peak.
        for (double y = -160; y < -100; y += 10)
            box(p, -shoulder(l) + 1, y, 2 * shoulder(l) - 2, 4, kWhite, 0);
        box(p, -kHeadR, kHeadY - 6, 2 * kHeadR, 8, kDark, 3);
        paintCap(p, kDark, false);
        disc(p, hx + 10, hy - 6, 14, QColor(200, 190, 160));  // loot sack
        p.setPen(QPen(kDark, 1));
        // drawText uses whatever font the painter already holds; paintFigure sets none.
        p.drawText(QRectF(hx - 2, hy - 14, 24, 16), Qt::AlignCenter, "$");
        break;
    case Prop::Newspapers:
        paintCap(p, l.accent);
        // The strap mirrors the mail bag's: right shoulder down to the left hip.
        stroke(p, {shoulder(l), -166}, {-14, -112}, 4, QColor(90, 90, 90));
        box(p, -30, -124, 22, 22, QColor(200, 60, 50), 3);
        box(p, -27, -132, 16, 10, QColor(235, 235, 225), 0);
        break;
    case Prop::NameTag:
        // Two vest panels from the shoulders to the hips leave an 8-unit gap at the chest; the
        // white tag sits on the right panel.
        polygon(p, {{-shoulder(l) + 2, -167}, {-4, -167}, {-6, -98}, {-17, -98}}, l.accent);
        polygon(p, {{shoulder(l) - 2, -167}, {4, -167}, {6, -98}, {17, -98}}, l.accent);
        box(p, 7, -150, 10, 6, kWhite, 1);
        break;
    case Prop::Sprayer:
        // The tank sits on the back, outside the left shoulder, and the wand rises from the right
        // hand.
        box(p, -shoulder(l) - 12, -160, 13, 40, QColor(200, 200, 40), 5);  // tank
        stroke(p, {hx, hy}, {hx + 14, hy - 26}, 3, kDark);
        paintCap(p, l.accent);
        break;
    case Prop::Clipboard:
        box(p, hx - 10, hy - 26, 18, 24, QColor(150, 110, 60), 1);
        box(p, hx - 8, hy - 22, 14, 18, kWhite, 0);
        box(p, hx - 4, hy - 28, 6, 4, QColor(160, 160, 170), 1);
        break;
    case Prop::NannyBag:
        paintCap(p, l.accent, false);
        box(p, hx - 6, hy - 2, 22, 18, QColor(150, 60, 70), 4);
        // The umbrella hangs from the other hand, down to y -21, near the feet.
        stroke(p, {-hx, hy}, {-hx, hy + 80}, 2.5, kDark);  // umbrella
        break;
    case Prop::Hairnet:
        p.setPen(QPen(l.hair.darker(120), 1));
        // Qt pattern brushes paint only the pattern pixels, so the hair drawn earlier shows
        // through the cross-hatched net.
        p.setBrush(QBrush(l.hair.lighter(130), Qt::CrossPattern));
        p.drawChord(QRectF(-kHeadR - 2, kHeadY - kHeadR - 4, 2 * kHeadR + 4, 2 * kHeadR), 0, 180 * 16);
        polygon(p, {{-12, -145}, {12, -145}, {16, -72}, {-16, -72}}, kWhite);
        stroke(p, {hx, hy}, {hx, hy + 26}, 3, QColor(150, 150, 160));  // ladle
        disc(p, hx, hy + 28, 5, QColor(150, 150, 160));
        break;
    case Prop::BowTie:
        polygon(p, {{-shoulder(l) + 2, -167}, {-4, -167}, {-4, -98}, {-17, -98}}, kDark);
        polygon(p, {{shoulder(l) - 2, -167}, {4, -167}, {4, -98}, {17, -98}}, kDark);
        // The six points form two triangles meeting at (0, -166): a bow tie at the collar.
        polygon(p, {{-8, -170}, {0, -166}, {8, -170}, {8, -162}, {0, -166}, {-8, -162}}, l.accent);
        break;
    case Prop::TakeoutBox:
        paintCap(p, l.accent);
        polygon(p, {{hx - 12, hy - 22}, {hx + 12, hy - 22}, {hx + 8, hy}, {hx - 8, hy}}, kWhite);
        box(p, hx - 9, hy - 14, 18, 4, QColor(200, 30, 30), 0);
        p.setPen(QPen(QColor(150, 150, 160), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(hx - 8, hy - 30, 16, 16), 0, 180 * 16);  // wire handle
        break;
    case Prop::CoffeeCup:
        polygon(p, {{-12, -140}, {12, -140}, {15, -70}, {-15, -70}}, l.accent);
        polygon(p, {{hx - 6, hy - 16}, {hx + 6, hy - 16}, {hx + 4, hy}, {hx - 4, hy}}, kWhite);
        stroke(p, {hx - 1, hy - 20}, {hx + 1, hy - 26}, 1.5, QColor(190, 190, 190));  // steam
        break;
    case Prop::Whistle:
        paintCap(p, l.accent);
        stroke(p, {-8, -170}, {0, -150}, 1.2, kDark);
        stroke(p, {8, -170}, {0, -150}, 1.2, kDark);
        disc(p, 0, -147, 3, QColor(200, 200, 210));
        box(p, -shoulder(l) + 2, -160, 3, 60, kWhite, 0);  // tracksuit stripes
        box(p, shoulder(l) - 5, -160, 3, 60, kWhite, 0);
        break;
    case Prop::PomPoms:
        for (double x : {-hx - 2, hx + 2}) {
            p.setPen(QPen(l.accent.darker(130), 1));
            p.setBrush(QBrush(l.accent, Qt::Dense2Pattern));
            p.drawEllipse(QPointF(x, hy - 4), 12, 12);
        }
        p.setPen(QPen(l.accent, 2));
        p.drawText(QRectF(-10, -160, 20, 20), Qt::AlignCenter, "U");
        break;
    case Prop::Tray:
        // Same vest and bow tie as the BowTie case, plus the tray, a glass and a towel.
        polygon(p, {{-shoulder(l) + 2, -167}, {-4, -167}, {-4, -98}, {-17, -98}}, kDark);
        polygon(p, {{shoulder(l) - 2, -167}, {4, -167}, {4, -98}, {17, -98}}, kDark);
        polygon(p, {{-8, -170}, {0, -166}, {8, -170}, {8, -162}, {0, -166}, {-8, -162}}, l.accent);
        box(p, hx - 12, hy - 10, 30, 4, QColor(190, 190, 200), 2);
        // Alpha 200 makes the glass slightly see-through.
        box(p, hx - 4, hy - 26, 6, 16, QColor(230, 230, 250, 200), 1);  // a glass
        box(p, -hx - 4, hy - 12, 8, 20, kWhite, 1);                         // towel
        break;
    case Prop::ChefHat:
        // A white band with three round puffs above it. The neckerchief is followed by three pairs
        // of buttons down the chest.
        box(p, -12, kHeadY - 24, 24, 12, kWhite, 2);
        disc(p, -8, kHeadY - 32, 9, kWhite);
        disc(p, 8, kHeadY - 32, 9, kWhite);
        disc(p, 0, kHeadY - 38, 10, kWhite);
        box(p, -8, -172, 16, 6, l.accent, 2);  // neckerchief
        for (double y : {-155.0, -140.0, -125.0}) {
            disc(p, -5, y, 1.8, kDark);
            disc(p, 5, y, 1.8, kDark);
        }
        break;
    case Prop::Headscarf:
        p.setPen(QPen(l.accent.darker(140), 1));
        p.setBrush(l.accent);
        p.drawChord(QRectF(-kHeadR - 3, kHeadY - kHeadR - 4, 2 * kHeadR + 6, 2 * kHeadR + 6), 0, 180 * 16);
        // The tail of the scarf hangs on the right side of the head; the two hoop earrings sit at
        // ±kHeadR.
        polygon(p, {{kHeadR - 2, kHeadY - 4}, {kHeadR + 12, kHeadY + 10}, {kHeadR + 2, kHeadY + 12}}, l.accent);
        p.setPen(QPen(QColor(240, 200, 40), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(-kHeadR, kHeadY + 6), 3, 4);
        p.drawEllipse(QPointF(kHeadR, kHeadY + 6), 3, 4);
        // The ball is set ahead of the other hand. For a woman hx = 22, so it is centred at x -8,
        // y -113, on a small stand.
        disc(p, -hx + 14, hy - 12, 10, QColor(170, 200, 255, 220));  // crystal ball
        box(p, -hx + 6, hy - 3, 16, 5, QColor(120, 80, 40), 1);
        break;
    case Prop::None:
        break;
    }
}

} // namespace

void paintFigure(QPainter& p, const Look& look, double centreX, double feetY, double scale)
{
    // Teens are drawn at 0.86 and elders at 0.96 of the adult height, on top of the caller's
    // scale.
    const double ageScale = look.age == Age::Teen ? 0.86 : look.age == Age::Elder ? 0.96 : 1.0;
    // save and restore keep the translate, scale and antialiasing from leaking into the caller's
    // painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centreX, feetY);
    p.scale(scale * ageScale, scale * ageScale);
    // The stick is drawn first, so the legs and body cover its upper end.
    if (look.age == Age::Elder)  // a walking stick
        stroke(p, {-shoulder(look) - 12, -104}, {-shoulder(look) - 16, 0}, 3, QColor(110, 70, 35));
    // Back-to-front order: reordering these calls changes which parts hide which.
    paintLongHairBehind(p, look);
    paintLegs(p, look);
    paintTorso(p, look);
    paintArms(p, look);
    paintFace(p, look);
    paintHairOnTop(p, look);
    paintHeldProp(p, look);
    p.restore();
}

void paintCell(QPainter& p, const Look& look, const QColor& background)
{
    // The cell is always 98 by 260 at the current origin; callers translate the painter to place
    // each cell.
    const QRectF cell(0, 0, 98, 260);
    QLinearGradient sky(0, 0, 0, 260);
    // The sky runs from 125% lighter at the top to the plain background colour at the floor.
    sky.setColorAt(0, background.lighter(125));
    sky.setColorAt(1, background);
    p.fillRect(cell, sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    // The shadow is centred under the feet, one unit above them.
    p.drawEllipse(QPointF(49, 253), 30, 5);  // floor shadow

    // Scale 0.9 keeps the tallest hat below the labels. A chef hat top at -238 units, times 0.9
    // and the elder factor 0.96, is about 206 above the feet: y ≈ 48, under the tag line that ends
    // at 43.
    paintFigure(p, look, 49, 254, 0.9);

    // The name takes at most two lines; long names get a smaller font.
    const QRectF nameBox(1, 2, 96, 29);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    QFont nameFont("DejaVu Sans");
    nameFont.setBold(true);
    // Tries pixel sizes from 11 down to 7 and stops at the first whose word-wrapped height fits
    // the 29-pixel box. If none fits, the loop ends with size 7 set and the name is drawn at that
    // size.
    for (int size = 11; size >= 7; --size) {
        nameFont.setPixelSize(size);
        if (QFontMetricsF(nameFont).boundingRect(nameBox, flags, look.name).height() <= nameBox.height())
            break;
    }
    p.setFont(nameFont);
    p.setPen(QColor(20, 20, 30));
    p.drawText(nameBox, flags, look.name);

    QFont tagFont("DejaVu Sans");
    tagFont.setPixelSize(9);
    p.setFont(tagFont);
    p.setPen(QColor(60, 60, 80));
    // The tag line sits in the 12 pixels just below the name box.
    const QString age = look.age == Age::Teen ? "Teen" : look.age == Age::Elder ? "Elder" : "Adult";
    const QString gender = look.gender == Gender::Female ? "female" : "male";
    p.drawText(QRectF(2, 31, 94, 12), Qt::AlignHCenter | Qt::AlignTop, age + " " + gender);
}

} // namespace pictures
