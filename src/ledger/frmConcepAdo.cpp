#include "ledger/frmConcepAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "ledger/FunFicherosConta.h"
#include "shell/Twips.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace velmor
{

frmConcepAdo::frmConcepAdo(QWidget* parent)
    : MantenimientoDescripcion(QStringLiteral("frmConcepAdo"), QStringLiteral("Mantenimiento Fichero CONCEP"),
        FichaConcep, ControlaConcep, QStringLiteral("Recno, CdCo, TxCo"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    const int lgCd = qMax(1, int(Constantes().LongCdCo));
    const int lgTx = qMax(1, int(Constantes().LongTxCo));
    const QFontMetrics fm(font());
    // The text box as wide as its letters, within the screen.
    const QRect izq = r(1440, 300, 0, 0);
    const int marco = r(120, 0, 0, 0).x();
    int ancho = fm.horizontalAdvance(QString(lgTx, QLatin1Char('m')));
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const int sitio = s->geometry().width() - 3 * marco - r(0, 0, 500, 0).width() - izq.x();
        ancho = qMax(0, qMin(ancho, sitio));
    }
    const int anchoTwips = qMax(5600, int((izq.x() + ancho + marco) * 1440.0 / logicalDpiX()) + 240);
    disena(anchoTwips, 750, 750);
    txtTxCo = anadeDescripcion(lgCd, "txtTxCo", QStringLiteral("Descripción"), r(120, 330, 1300, 285),
        QRect(izq.x(), izq.y(), qMax(ancho, r(0, 0, 2000, 0).width()), r(0, 0, 0, 315).height()), lgTx);
    QLineEdit* cd = txtCodRgtro(1);
    cd->setFixedWidth(qMax(cd->width(), fm.horizontalAdvance(QString(lgCd + 1, QLatin1Char('m'))) + 8));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    marcaAlVaciar = false;
    carga(0);
}

QString frmConcepAdo::tecla(QWidget* caja, const QString& texto)
{
    if (caja == txtTxCo)
        return PrimeraMayuscula(txtTxCo->text(), texto);
    return MantenimientoFichero::tecla(caja, texto);
}

// From the typed code on.
PeticionBusca frmConcepAdo::peticionCodigo(int i) const
{
    PeticionBusca p = MantenimientoFichero::peticionCodigo(i);
    p.valorDesde = texto(1);
    return p;
}

} // namespace velmor
