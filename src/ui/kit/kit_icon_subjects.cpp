// The subject icons of KitIcon: what an account, a bank, a device or a rule
// row stands for, in the kit's line style, so a row whose own picture is not
// there still tells what it is.

#include "ui/kit/kit_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

// The outline shared by DebitCard and CreditCard, spanning x 3 to 21 and y 6 to 18. DebitCard's
// stripe runs from exactly 3 to 21 to meet both edges, so the two must change together.
void card(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 6, 18, 12), 2, 2);
}

// `head` is the centre of the head, and all else is measured from it. For Kind::Person, head (12,
// 7.5) at scale 1.15 puts the shoulder line at y 7.5 + 12.65 = 20.15, running from x 5.1 to 18.9.
void person(QPainter& p, const QPointF& head, double scale)
{
    p.drawEllipse(head, 3 * scale, 3 * scale);
    QPainterPath body;
    const QPointF base(head.x(), head.y() + 11 * scale);
    body.moveTo(base.x() - 6 * scale, base.y());
    // The curve rises to only three quarters of its control points' height: at scale 1 they lie 6
    // above the base and the shoulders peak at 4.5, which leaves 3.5 between them and the head.
    // The path stays open, so no stroke joins the shoulders below.
    body.cubicTo(base.x() - 6 * scale, base.y() - 6 * scale, base.x() + 6 * scale, base.y() - 6 * scale,
                 base.x() + 6 * scale, base.y());
    p.drawPath(body);
}

} // namespace

// Strokes the picture for `kind` and returns true, or paints nothing and returns false when there
// is no case for it. The coordinates fit a 24 by 24 square, so any other size must come from the
// painter's transform. Pen and brush are used as the caller set them and are never changed here.
bool KitIcon::drawSubject(QPainter& p, Kind kind)
{
    switch (kind) {
    case Kind::Cash:
        p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 1.5, 1.5);
        p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
        p.drawLine(QPointF(5.5, 9.5), QPointF(5.5, 9.6));
        p.drawLine(QPointF(18.5, 14.4), QPointF(18.5, 14.5));
        return true;
    case Kind::DebitCard:
        card(p);
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawLine(QPointF(6.5, 14.5), QPointF(11, 14.5));
        return true;
    case Kind::CreditCard:
        card(p);
        // A chip and two overlapping rings: a card to pay with on credit.
        p.drawRoundedRect(QRectF(6, 9, 4, 3.5), 0.8, 0.8);
        // The centres are 2.6 apart and the radii add up to 3.6, so the rings overlap by 1. The
        // right one ends at x 19.2, inside the card's edge at 21.
        p.drawEllipse(QPointF(14.8, 14.3), 1.8, 1.8);
        p.drawEllipse(QPointF(17.4, 14.3), 1.8, 1.8);
        return true;
    case Kind::Wallet:
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
        // The flap starts and ends at y 7, on the body's top edge, so it needs no base line of its
        // own. The pocket below likewise ends at x 21, on the body's right edge.
        p.drawPolyline(QPolygonF({QPointF(5, 7), QPointF(15.5, 3.5), QPointF(17, 7)}));
        p.drawRoundedRect(QRectF(14, 11.5, 7, 5), 1.5, 1.5);
        return true;
    case Kind::PrepaidCard:
        p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2, 2);
        p.drawLine(QPointF(12, 8), QPointF(12, 14));
        p.drawLine(QPointF(9, 11), QPointF(15, 11));
        p.drawLine(QPointF(9.5, 18), QPointF(14.5, 18));
        return true;
    case Kind::Stocks:
        p.drawPolyline(QPolygonF({QPointF(3, 18), QPointF(8.5, 12), QPointF(12.5, 15), QPointF(20, 6.5)}));
        p.drawPolyline(QPolygonF({QPointF(15, 6.5), QPointF(20, 6.5), QPointF(20, 11.5)}));
        p.drawLine(QPointF(3, 21), QPointF(21, 21));
        return true;
    case Kind::Funds: {
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        // Both outer points lie on the circle: (12, 3.5) is 8.5 straight up from the centre, and
        // (19.4, 16.2) is 7.4 across and 4.2 down, again about 8.5 away. The slice takes about a
        // third of the pie.
        p.drawPolyline(QPolygonF({QPointF(12, 3.5), QPointF(12, 12), QPointF(19.4, 16.2)}));
        return true;
    }
    case Kind::Investment:
        // A stack of coins.
        for (double y : {17.0, 13.0}) {
            // Each band is two short sides and a sagging bottom, left open at the top. The sides
            // run from 15 to 17 for the lower coin and from 11 to 13 for the upper one, so a gap
            // of 2 keeps the coins apart; the ellipse drawn last is the top face.
            QPainterPath band;
            band.moveTo(4, y - 2);
            band.lineTo(4, y);
            band.cubicTo(4, y + 3, 20, y + 3, 20, y);
            band.lineTo(20, y - 2);
            p.drawPath(band);
        }
        p.drawEllipse(QRectF(4, 6.5, 16, 4.5));
        return true;
    case Kind::Bank:
        p.drawPolygon(QPolygonF({QPointF(3, 9), QPointF(12, 3.5), QPointF(21, 9)}));
        for (double x : {6.0, 10.0, 14.0, 18.0})
            p.drawLine(QPointF(x, 11.5), QPointF(x, 17));
        p.drawLine(QPointF(3, 20), QPointF(21, 20));
        return true;
    case Kind::DebtLoan:
        p.drawLine(QPointF(4, 8), QPointF(19, 8));
        p.drawPolyline(QPolygonF({QPointF(15.5, 4.5), QPointF(19, 8), QPointF(15.5, 11.5)}));
        p.drawLine(QPointF(20, 16), QPointF(5, 16));
        p.drawPolyline(QPolygonF({QPointF(8.5, 12.5), QPointF(5, 16), QPointF(8.5, 19.5)}));
        return true;
    case Kind::Phone:
        p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
        p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
        return true;
    case Kind::Tablet:
        p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
        p.drawLine(QPointF(11, 18), QPointF(13, 18));
        return true;
    case Kind::Laptop:
        p.drawRoundedRect(QRectF(5, 5, 14, 10), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(2.5, 19), QPointF(21.5, 19)}));
        p.drawLine(QPointF(4, 15), QPointF(2.5, 19));
        p.drawLine(QPointF(20, 15), QPointF(21.5, 19));
        return true;
    case Kind::Desktop:
        p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(8, 20.5), QPointF(16, 20.5));
        return true;
    case Kind::Watch:
        p.drawRoundedRect(QRectF(7, 7, 10, 10), 2.5, 2.5);
        p.drawLine(QPointF(9, 7), QPointF(10, 3));
        p.drawLine(QPointF(15, 7), QPointF(14, 3));
        p.drawLine(QPointF(9, 17), QPointF(10, 21));
        p.drawLine(QPointF(15, 17), QPointF(14, 21));
        p.drawPolyline(QPolygonF({QPointF(12, 9.5), QPointF(12, 12), QPointF(13.8, 13)}));
        return true;
    case Kind::Devices:
        // The screen's outline is left open from (19, 9) round to (13, 15), so that the smaller
        // device, which starts at (15, 10.5), fits in the gap. Nothing is clipped or erased, so a
        // closed outline would show through it.
        p.drawPolyline(
            QPolygonF({QPointF(13, 15), QPointF(4, 15), QPointF(4, 5.5), QPointF(19, 5.5), QPointF(19, 9)}));
        p.drawLine(QPointF(1.5, 18.5), QPointF(13, 18.5));
        p.drawRoundedRect(QRectF(15, 10.5, 7, 11), 1.5, 1.5);
        return true;
    case Kind::Receipt:
        // The first point is given again at the end because drawPolyline does not close its shape.
        // The lower edge zigzags between y 21 and 19.5 as torn paper.
        p.drawPolyline(QPolygonF({QPointF(5, 21), QPointF(5, 3), QPointF(19, 3), QPointF(19, 21),
                                  QPointF(16.5, 19.5), QPointF(14, 21), QPointF(12, 19.5), QPointF(10, 21),
                                  QPointF(7.5, 19.5), QPointF(5, 21)}));
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        p.drawLine(QPointF(8.5, 16), QPointF(12.5, 16));
        return true;
    case Kind::Person:
        person(p, QPointF(12, 7.5), 1.15);
        return true;
    case Kind::People:
        person(p, QPointF(9, 8), 1.0);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, and a
        // negative span runs clockwise. This arc goes from 200 degrees over the top to 290,
        // leaving the quarter at the lower left open, towards the person in front.
        p.drawArc(QRectF(14, 5, 6, 6), 200 * 16, -270 * 16);
        // Only the upper right quarter, from (19, 13) to (23.5, 18): the outer shoulder of the
        // person behind.
        p.drawArc(QRectF(14.5, 13, 9, 10), 90 * 16, -90 * 16);
        return true;
    case Kind::Lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10.5), 2, 2);
        // The upper half of an ellipse centred at y 9.5, ending at (8, 9.5) and (16, 9.5). The two
        // short lines carry the shackle on down to the body's top at 10.5.
        p.drawArc(QRectF(8, 4, 8, 11), 0, 180 * 16);
        p.drawLine(QPointF(8, 9.5), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 9.5), QPointF(16, 10.5));
        p.drawLine(QPointF(12, 14.5), QPointF(12, 17));
        return true;
    case Kind::Book:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(8.5, 3), QPointF(8.5, 21));
        p.drawLine(QPointF(11.5, 8), QPointF(16, 8));
        p.drawLine(QPointF(11.5, 11.5), QPointF(16, 11.5));
        return true;
    case Kind::Copy:
        p.drawRoundedRect(QRectF(8, 8, 12, 13), 1.5, 1.5);
        // Only the visible part of the rear sheet is drawn. Its ends stop at (16, 5.5) and (6,
        // 16.5), short of the front sheet's edges at y 8 and x 8, so no line crosses the front
        // sheet.
        p.drawPolyline(
            QPolygonF({QPointF(16, 5.5), QPointF(16, 3), QPointF(4, 3), QPointF(4, 16.5), QPointF(6, 16.5)}));
        return true;
    case Kind::Ordered:
        for (double y : {6.0, 12.0, 18.0}) {
            p.drawLine(QPointF(10, y), QPointF(20, y));
            p.drawLine(QPointF(5, y), QPointF(5.1, y));
        }
        return true;
    case Kind::Subtract:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        return true;
    case Kind::Edit:
        p.drawPolygon(QPolygonF({QPointF(5, 19), QPointF(5.8, 15.2), QPointF(15.5, 5.5), QPointF(18.5, 8.5),
                                 QPointF(8.8, 18.2)}));
        // The pencil's blunt end, (15.5, 5.5) to (18.5, 8.5), moved by (-2, 2) down the shaft, so
        // it stays parallel and touches both sides.
        p.drawLine(QPointF(13.5, 7.5), QPointF(16.5, 10.5));
        p.drawLine(QPointF(12, 20), QPointF(19, 20));
        return true;
    case Kind::Alert:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        p.drawLine(QPointF(12, 16.4), QPointF(12, 16.5));
        return true;
    case Kind::CheckCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawPolyline(QPolygonF({QPointF(8, 12.3), QPointF(10.8, 15), QPointF(16, 9.3)}));
        return true;
    case Kind::Help: {
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        QPainterPath hook;
        // Two curves joined at (14.6, 9.8) make the hook. It ends at x 12, straight above the dot.
        hook.moveTo(9.5, 9.7);
        hook.cubicTo(9.5, 6.8, 14.8, 6.8, 14.6, 9.8);
        hook.cubicTo(14.5, 11.6, 12, 11.8, 12, 13.8);
        p.drawPath(hook);
        p.drawLine(QPointF(12, 16.6), QPointF(12, 16.7));
        return true;
    }
    case Kind::Infinity: {
        QPainterPath loop;
        loop.moveTo(12, 12);
        // One stroke through the centre four curves long. The controls on either side of (12, 12),
        // such as (9.5, 16) and (14.5, 8), lie on one straight line through it, which keeps the
        // crossing free of a kink.
        loop.cubicTo(9.5, 8, 4, 8, 4, 12);
        loop.cubicTo(4, 16, 9.5, 16, 12, 12);
        loop.cubicTo(14.5, 8, 20, 8, 20, 12);
        loop.cubicTo(20, 16, 14.5, 16, 12, 12);
        p.drawPath(loop);
        return true;
    }
    case Kind::Count:
        p.drawLine(QPointF(10, 4), QPointF(8, 20));
        p.drawLine(QPointF(16, 4), QPointF(14, 20));
        p.drawLine(QPointF(5, 9), QPointF(19.5, 9));
        p.drawLine(QPointF(4.5, 15), QPointF(19, 15));
        return true;
    case Kind::Ticket: {
        QPainterPath ticket;
        ticket.moveTo(3, 6);
        ticket.lineTo(21, 6);
        ticket.lineTo(21, 10);
        // Unlike drawArc, arcTo takes whole degrees. From 90, the point (21, 10) where the path
        // stands, it turns anticlockwise through (19, 12) to (21, 14), biting a notch into the
        // edge. A start elsewhere would add a joining line.
        ticket.arcTo(QRectF(19, 10, 4, 4), 90, 180);
        ticket.lineTo(21, 18);
        ticket.lineTo(3, 18);
        ticket.lineTo(3, 14);
        // The mirrored notch: from (3, 14) at -90 degrees through (5, 12) to (3, 10), after which
        // closeSubpath draws the rest of the left edge.
        ticket.arcTo(QRectF(1, 10, 4, 4), -90, 180);
        ticket.closeSubpath();
        p.drawPath(ticket);
        p.drawLine(QPointF(15, 8.5), QPointF(15, 9));
        p.drawLine(QPointF(15, 11.8), QPointF(15, 12.2));
        p.drawLine(QPointF(15, 15), QPointF(15, 15.5));
        return true;
    }
    case Kind::Coin:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        return true;
    case Kind::Cloud: {
        QPainterPath cloud;
        cloud.moveTo(7, 18);
        cloud.cubicTo(2.5, 18, 2.5, 11.5, 7, 11.5);
        cloud.cubicTo(7.5, 5.5, 16, 5, 17, 10.5);
        cloud.cubicTo(21.5, 10.5, 21.5, 18, 17, 18);
        // Draws the flat underside, from (17, 18) back to (7, 18).
        cloud.closeSubpath();
        p.drawPath(cloud);
        return true;
    }
    case Kind::Download:
        p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
        p.drawPolyline(QPolygonF({QPointF(7.5, 10.5), QPointF(12, 15), QPointF(16.5, 10.5)}));
        p.drawPolyline(QPolygonF({QPointF(4, 15.5), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15.5)}));
        return true;
    // Reports a kind without a picture here. As the default takes in every such kind, the compiler
    // need not warn when a new one has no case.
    default:
        return false;
    }
}

} // namespace zv
