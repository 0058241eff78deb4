/*
 * Paints a fixed scene on any Canvas: a white ground over the sample area, a red box, a thick blue
 * line, a black-edged green rectangle, a yellow triangle without an outline, and two Cyrillic
 * texts in black Arial. The pens and brushes for the shapes are selected inside inner blocks, so
 * their selections end before the text is drawn.
 */
#include "sample_painting.h"

namespace qxtest {

void PaintSample(gui::Canvas& c) {
  gui::Brush white(gui::Color(gui::ColorWhite));
  gui::Brush red(gui::Color(gui::ColorRed));
  c.FillRect(RECT{0, 0, kSampleWidth, kSampleHeight}, white);
  c.FillRect(RECT{10, 10, 60, 50}, red);
  {
    gui::Pen blue(gui::Color(gui::ColorBlue), 3);
    gui::SelectedObject pen(c, blue);
    c.MoveTo(80, 20);
    c.LineTo(180, 20);
  }
  {
    gui::Brush green(gui::Color::FromRGB(0, 160, 0));
    gui::SelectedObject brush(c, green);
    gui::SelectedObject pen(c, GetStockObject(BLACK_PEN));
    c.Rectangle(RECT{80, 40, 130, 90});
    gui::Brush yellow(gui::Color::FromRGB(255, 255, 0));
    gui::SelectedObject triangle(c, yellow);
    gui::SelectedObject noOutline(c, GetStockObject(NULL_PEN));
    // The triangle is filled with the yellow brush while NULL_PEN is selected, so it is drawn
    // without an outline.
    c.SetPolyFillMode(WINDING);
    c.Polygon({{140, 100}, {190, 100}, {165, 50}});
  }
  gui::Font font(12, "Arial");
  gui::SelectedObject f(c, font);
  c.SetBkMode(TRANSPARENT);
  c.SetTextColor(gui::Color(gui::ColorBlack));
  c.TextOut(10, 60, "ИТОГО");
  RECT line{10, 100, 130, 125};
  c.DrawText("Лист 1", line, DT_CENTER | DT_SINGLELINE);
}

}  // namespace qxtest
