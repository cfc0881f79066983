/*
 * Shows and hides one loading overlay in the default window's LayerHost, keeping its state in a
 * function-local static. show sets the showing flag and either reuses the overlay, if it still
 * sits in the host's window, or replaces it. It then starts a single-shot timer that dismisses
 * after 6 s. dismiss only hides the overlay, so the next show can bring back the same widget.
 * GuiLoadingHost forwards the LoadingHost interface to these static functions.
 */
#include "widget/loading_utils.h"

#include "theme/kit_theme.h"

#include "widget/layer_host.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace {

constexpr int kSelfDismissMs = 6000;
constexpr int kSpinnerSize = 30;
const QColor kSpinnerColor = KitTheme::spinner;

// Covers the window without taking a single click; only the spinner in its
// middle is drawn (the panel behind it is transparent, the mask invisible).
class LoadingOverlay : public QWidget {
public:
    LoadingOverlay()
    {
        setObjectName(QStringLiteral("loadingOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        m_spin = new QVariantAnimation(this);
        m_spin->setStartValue(0.0);
        m_spin->setEndValue(360.0);
        m_spin->setDuration(1200);
        // Loops forever; the show and hide events start and stop it, so it runs only while
        // visible.
        m_spin->setLoopCount(-1);
        connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_angle = value.toReal();
            // Only the spinner's square, 2 px wider on each side, is repainted per frame.
            update(spinnerRect().adjusted(-2, -2, 2, 2));
        });
    }

protected:
    void showEvent(QShowEvent *) override { m_spin->start(); }
    void hideEvent(QHideEvent *) override { m_spin->stop(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(spinnerRect()).adjusted(2, 2, -2, -2);
        p.setPen(QPen(kSpinnerColor, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Two opposite arcs of one ring turning together.
        const int start = qRound(-m_angle * 16);
        p.drawArc(ring, start, 90 * 16);
        p.drawArc(ring, start + 180 * 16, 90 * 16);
    }

private:
    QRect spinnerRect() const
    {
        // Centred: in an 800 x 600 window the square starts at (385, 285).
        return QRect((width() - kSpinnerSize) / 2, (height() - kSpinnerSize) / 2, kSpinnerSize, kSpinnerSize);
    }

    QVariantAnimation *m_spin;
    qreal m_angle = 0;
};

class GuiLoadingHost final : public LoadingHost {
public:
    bool isShowing() const override { return LoadingUtils::isShowing(); }
    void show() override { LoadingUtils::show(); }
    void dismiss() override { LoadingUtils::dismiss(); }
};

struct LoadingState {
    bool showing = false;
    QPointer<LoadingOverlay> overlay;
    // Owns the self-dismissal timers, which outlive any one showing.
    QObject timers;
    GuiLoadingHost host;
};

LoadingState &state()
{
    static LoadingState s;
    return s;
}

} // namespace

void LoadingUtils::configLoading()
{
    LoadingHost::install(&state().host);
}

LoadingHost &LoadingUtils::host()
{
    return state().host;
}

void LoadingUtils::show()
{
    LoadingState &s = state();
    // A second show while showing adds neither an overlay nor a timer.
    if (s.showing)
        return;
    s.showing = true;
    // Without a default window nothing is drawn, yet the flag is set and the timer still starts.
    if (LayerHost *host = LayerHost::of(nullptr)) {
        // A new overlay is made when there is none or the host's window changed; deleting a null
        // pointer does nothing.
        if (!s.overlay || s.overlay->window() != host->window()) {
            delete s.overlay.data();
            s.overlay = new LoadingOverlay;
            host->push(s.overlay, LayerHost::Band::Overlay);
        } else {
            // Re-sized and restacked, so it lies above dialogs or toasts pushed while it was
            // hidden.
            s.overlay->setGeometry(host->window()->rect());
            host->restack();
            s.overlay->show();
        }
    }
    // Each showing sets off its own wait; whichever ends first takes down
    // whatever overlay shows then.
    auto *wait = new QTimer(&s.timers);
    wait->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the overlay stays the full 6 s.
    wait->setTimerType(Qt::PreciseTimer);
    QObject::connect(wait, &QTimer::timeout, wait, [wait] {
        wait->deleteLater();
        // The timer leaves s.timers at once, so pendingSelfDismissals stops counting it, and it is
        // freed after this slot returns.
        wait->setParent(nullptr);
        if (isShowing())
            dismiss();
    });
    wait->start(kSelfDismissMs);
}

void LoadingUtils::dismiss()
{
    LoadingState &s = state();
    if (!s.showing)
        return;
    s.showing = false;
    // If the overlay was destroyed elsewhere, the QPointer is null; the flag is cleared either
    // way.
    if (s.overlay)
        s.overlay->hide();
}

bool LoadingUtils::isShowing()
{
    return state().showing;
}

int LoadingUtils::pendingSelfDismissals()
{
    // Only direct children of timers count, so every wait that has fired is left out.
    return state().timers.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).size();
}

QWidget *LoadingUtils::overlayWidget()
{
    LoadingState &s = state();
    return s.showing && s.overlay ? s.overlay.data() : nullptr;
}
