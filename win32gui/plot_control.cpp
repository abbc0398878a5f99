// The plot control: a window class of the program's own, painted off screen and copied in one
// step so that frequent updates during a measurement do not flicker.

#include "win32gui/plot_control.h"

#include <cstdio>
#include <memory>
#include <string>

#include "win32gui/dialog_template_bytes.h"
#include "win32gui/plot_scale.h"
#include "win32gui/wide_text.h"

namespace vl::win32gui {
namespace {

// Draws curves over time in a window that owns its data: plot_proc allocates a PlotData as the
// window is created, keeps the pointer in GWLP_USERDATA and frees it as the window goes. show_plot
// copies new values into that object and invalidates the window; the next WM_PAINT runs a Painter
// on a memory bitmap and copies the finished picture to the screen. register_plot_class has to run
// before a window of the class can be created. The name registered here is the one the dialog
// template writes, so both have to come from kPlotClassName.
const wchar_t* plot_class_name() {
    static const std::wstring name(kPlotClassName.begin(), kPlotClassName.end());
    return name.c_str();
}

// Room around the drawing area for the mark labels, the axis titles and the legend, in
// multiples of the font's height.
constexpr int kLeftMarginLines = 4;
// The y title takes the first of these lines and the legend the second.
constexpr int kTopMarginLines = 2;
// Mark labels sit directly under the axis and the x title on the lowest line.
constexpr int kBottomMarginLines = 3;
// From here on the sizes are pixels and do not grow with the font.
constexpr int kMarkLength = 3;
constexpr int kFirstCurveWidth = 2;
constexpr int kPointMarkRadius = 2;

// Gives nullptr before WM_NCCREATE has stored the object and after WM_NCDESTROY has cleared it, so
// callers check the result.
PlotData* plot_of(HWND window) {
    return reinterpret_cast<PlotData*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

std::wstring number_text(double value) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%.0f", value);
    return text;
}

// The first curve in the highlight colour, the others in the text colour, dashed, so that they
// differ without a colour of their own.
HPEN curve_pen(std::size_t index) {
    if (index == 0) {
        return CreatePen(PS_SOLID, kFirstCurveWidth, GetSysColor(COLOR_HIGHLIGHT));
    }
    // GDI draws a dashed pen only at width 1; a wider one would come out solid. Whoever calls this
    // deletes the pen.
    return CreatePen(PS_DASH, 1, GetSysColor(COLOR_WINDOWTEXT));
}

// Made for a single painting: it keeps a reference to the plot, and the font must already be
// selected into the DC, because the constructor measures it for the whole layout.
class Painter {
  public:
    Painter(HDC dc, const RECT& area, const PlotData& plot) : dc_(dc), area_(area), plot_(plot) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        line_ = metrics.tmHeight;
        // With a 13-pixel font and an area of 400 by 200, the box runs from 52 to 387 across and
        // from 26 to 161 down.
        box_ = {area.left + kLeftMarginLines * line_, area.top + kTopMarginLines * line_,
                area.right - line_, area.bottom - kBottomMarginLines * line_};
        scale_ = fit_plot(plot_);
    }

    void paint() {
        // Filled before the size check, since a new bitmap has undefined contents and even a tiny
        // control is copied to the screen whole.
        FillRect(dc_, &area_, GetSysColorBrush(COLOR_WINDOW));
        // Keeps labels and the gaps of dashed lines from painting a background over what is
        // already drawn.
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, GetSysColor(COLOR_WINDOWTEXT));
        // At a 13-pixel font the margins use up 65 pixels each way, so a control of that size or
        // smaller shows only its background.
        if (box_.right <= box_.left || box_.bottom <= box_.top) {
            return;  // too small to draw into
        }
        draw_axes();
        for (std::size_t i = 0; i < plot_.curves.size(); ++i) {
            draw_curve(i);
        }
        draw_legend();
    }

  private:
    void line(int x1, int y1, int x2, int y2) {
        MoveToEx(dc_, x1, y1, nullptr);
        LineTo(dc_, x2, y2);
    }

    void text_at(const std::wstring& text, RECT place, UINT format) {
        // DT_NOPREFIX keeps an ampersand in a name visible, and DT_NOCLIP lets a wide label run
        // past its rectangle.
        DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &place,
                  format | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }

    void draw_axes() {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ old = SelectObject(dc_, pen);
        line(box_.left, box_.top, box_.left, box_.bottom);
        line(box_.left, box_.bottom, box_.right, box_.bottom);
        // The small allowance keeps the last mark when repeated adding overshoots: three steps of
        // 0.1 give slightly more than 0.3. The step must be above zero for the loop to end.
        for (double v = 0.0; v <= scale_.x.top + 1e-9; v += scale_.x.step) {
            const int x = to_pixels({v, 0.0}, scale_, box_).x;
            line(x, box_.bottom, x, box_.bottom + kMarkLength);
            text_at(number_text(v),
                    {x - 2 * line_, box_.bottom + kMarkLength, x + 2 * line_,
                     box_.bottom + kMarkLength + line_},
                    DT_CENTER | DT_TOP);
        }
        for (double v = 0.0; v <= scale_.y.top + 1e-9; v += scale_.y.step) {
            const int y = to_pixels({0.0, v}, scale_, box_).y;
            line(box_.left - kMarkLength, y, box_.left, y);
            // The rectangle reaches one line above and below the mark, so DT_VCENTER puts the
            // number level with it.
            text_at(number_text(v), {area_.left, y - line_, box_.left - kMarkLength - 2, y + line_},
                    DT_RIGHT | DT_VCENTER);
        }
        // The old pen goes back first because GDI objects must not be deleted while selected.
        SelectObject(dc_, old);
        DeleteObject(pen);
        // The titles: time under its axis, the speed above its axis.
        text_at(to_wide(plot_.x_title),
                {box_.left, area_.bottom - line_ - 2, box_.right, area_.bottom - 2},
                DT_CENTER | DT_TOP);
        text_at(to_wide(plot_.y_title),
                {area_.left + 2, area_.top + 2, area_.right, area_.top + 2 + line_},
                DT_LEFT | DT_TOP);
    }

    void draw_curve(std::size_t index) {
        const PlotCurve& curve = plot_.curves[index];
        HPEN pen = curve_pen(index);
        HGDIOBJ old_pen = SelectObject(dc_, pen);
        // FillRect takes this brush as an argument; it is never selected into the DC and can be
        // deleted without restoring another.
        HBRUSH mark =
            CreateSolidBrush(GetSysColor(index == 0 ? COLOR_HIGHLIGHT : COLOR_WINDOWTEXT));
        // The first point only sets the start, so a curve of one point shows as a dot without a
        // line.
        for (std::size_t p = 0; p < curve.points.size(); ++p) {
            const PixelPoint at = to_pixels(curve.points[p], scale_, box_);
            if (p == 0) {
                MoveToEx(dc_, at.x, at.y, nullptr);
            } else {
                LineTo(dc_, at.x, at.y);
            }
            // FillRect leaves out the right and bottom edges, hence the extra 1: a radius of 2
            // gives a square of 5 pixels centred on the point.
            const RECT dot{at.x - kPointMarkRadius, at.y - kPointMarkRadius,
                           at.x + kPointMarkRadius + 1, at.y + kPointMarkRadius + 1};
            FillRect(dc_, &dot, mark);
            MoveToEx(dc_, at.x, at.y, nullptr);
        }
        DeleteObject(mark);
        SelectObject(dc_, old_pen);
        DeleteObject(pen);
    }

    // The curves' names along the top right, each after a short stroke of its pen.
    void draw_legend() {
        int right = box_.right;
        // Placed from the right edge leftwards, last curve first, so the names read in curve
        // order. The test before the decrement also copes with no curves, as the index is
        // unsigned.
        for (std::size_t i = plot_.curves.size(); i-- > 0;) {
            const std::wstring name = to_wide(plot_.curves[i].name);
            SIZE size{};
            GetTextExtentPoint32W(dc_, name.c_str(), static_cast<int>(name.size()), &size);
            const int top = area_.top + line_;
            text_at(name, {right - size.cx, top, right, top + line_}, DT_LEFT | DT_TOP);
            // For a right edge of 387, a 40-pixel name and a 13-pixel font, the name starts at
            // 347, the stroke runs from 317 to 343 and the next name ends at 304.
            right -= size.cx + 4;
            HPEN pen = curve_pen(i);
            HGDIOBJ old = SelectObject(dc_, pen);
            line(right - 2 * line_, top + line_ / 2, right, top + line_ / 2);
            SelectObject(dc_, old);
            DeleteObject(pen);
            right -= 2 * line_ + line_;
        }
    }

    HDC dc_;
    RECT area_;
    const PlotData& plot_;
    int line_ = 13;
    PixelBox box_;
    PlotScale scale_;
};

void paint(HWND window) {
    PAINTSTRUCT ps{};
    HDC screen = BeginPaint(window, &ps);
    RECT area{};
    GetClientRect(window, &area);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and would lose
    // the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    // The dialog's font, as on the other controls.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(GetParent(window), WM_GETFONT, 0, 0));
    // Without a font from the parent the DC keeps its default one. The font is borrowed and
    // therefore not deleted below.
    HGDIOBJ old_font = font != nullptr ? SelectObject(dc, font) : nullptr;
    static const PlotData kEmpty;
    const PlotData* plot = plot_of(window);
    Painter(dc, area, plot != nullptr ? *plot : kEmpty).paint();
    BitBlt(screen, 0, 0, area.right, area.bottom, dc, 0, 0, SRCCOPY);
    if (old_font != nullptr) {
        SelectObject(dc, old_font);
    }
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(window, &ps);
}

LRESULT CALLBACK plot_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_NCCREATE:
            // The break leads on to DefWindowProcW, which must still handle this message for
            // creation to go on.
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new PlotData));
            break;
        case WM_NCDESTROY:
            delete plot_of(window);
            // Cleared so that a later plot_of finds nullptr instead of the freed object.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        case WM_ERASEBKGND:
            return 1;  // the painting covers every pixel
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_SIZE:
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            InvalidateRect(window, nullptr, FALSE);
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void register_plot_class() {
    // The initialiser of a static local runs once, so repeated calls do not register the class
    // again.
    static const bool registered = [] {
        WNDCLASSEXW kind{};
        kind.cbSize = sizeof(kind);
        // A new size changes the scale of the whole picture, so all of it is repainted, not just
        // the uncovered strip.
        kind.style = CS_HREDRAW | CS_VREDRAW;
        kind.lpfnWndProc = plot_proc;
        kind.hInstance = GetModuleHandleW(nullptr);
        kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        kind.lpszClassName = plot_class_name();
        return RegisterClassExW(&kind) != 0;
    }();
    static_cast<void>(registered);  // a failure shows as a dialog that cannot be built
}

void show_plot(HWND control, const PlotData& plot) {
    PlotData* shown = plot_of(control);
    if (shown == nullptr) {
        return;
    }
    // Compared before the assignment below overwrites the old summary; an unchanged one is not
    // announced again at each update.
    const bool summary_changed = shown->summary != plot.summary;
    *shown = plot;
    InvalidateRect(control, nullptr, FALSE);
    if (summary_changed) {
        // The window text is the name a screen reader announces; the change event makes it
        // read the new one out.
        SetWindowTextW(control, to_wide(plot.summary).c_str());
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
    }
}

const PlotData* shown_plot(HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    // The class is checked first because another window may keep something else in GWLP_USERDATA.
    // The view makes this a comparison of characters, not of pointers.
    return std::wstring_view(name) == plot_class_name() ? plot_of(control) : nullptr;
}

}  // namespace vl::win32gui
