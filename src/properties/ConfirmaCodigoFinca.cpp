#include "properties/ConfirmaCodigoFinca.h"

#include "core/FunClaves.h"
#include "platform/Registro.h"
#include "shell/frmPasswordsAdo.h"

#include <QVariant>

namespace velmor
{

QString CodigoConfirmacionFinca(const QString& cdFin)
{
    bool ok = false;
    const int regla = GetSetting(QStringLiteral("Velmor"), QStringLiteral("Instalacion"), QStringLiteral("ReglaCodigoFinca"),
                                 QStringLiteral("000"))
                          .toInt(&ok);
    const int finca = cdFin.trimmed().toInt();
    return QStringLiteral("%1").arg(((ok ? regla : 0) + finca) % 1000, 3, 10, QLatin1Char('0'));
}

int ConfirmaCodigoConDialogo(QWidget* llamante, const QString& cdFin)
{
    if (!llamante)
        return -1;
    llamante->setProperty("ResDeCon", -1);
    frmPasswordsAdo d(llamante);
    d.QuePass = HashClave(CodigoConfirmacionFinca(cdFin));
    d.FormLlamante = llamante;
    d.exec();
    return llamante->property("ResDeCon").toInt() >= 1 ? 1 : -1;
}

} // namespace velmor
