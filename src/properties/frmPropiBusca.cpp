// The search command of the owner window: property and owner by their accounts,
// and the country, province and town of an address block.

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Recordset.h"
#include "properties/frmPropi.h"

#include <QLineEdit>
#include <QPushButton>

namespace velmor {

namespace {

// Keeps the rows whose field begins with the value, taken literally (no wildcard).
QString empiezaPor(const QString& campo)
{
    // The value fills two question marks, its length and the comparison, so a caller must add it
    // twice to valores for each use of this condition. With "01" typed, the first two characters
    // of the field are compared with "01", and letter case does not count.
    return QStringLiteral("upper(substr(") + campo + QStringLiteral(", 1, length(?))) = upper(?)");
}

// The chosen row of a search; nothing when none was chosen or it cannot be read.
std::unique_ptr<RsLectura> filaElegida(const PeticionBusca& p, qint64 recno, const QString& campos)
{
    // A search closed without a choice answers 0, so it ends here with no query and the caller
    // leaves its boxes as they were.
    if (recno <= 0)
        return nullptr;
    // The dialog gives back just the record number, so the row is read again with the columns the
    // caller needs, on the connection and table of the same request.
    const Base& b = p.conexion;
    auto rs = AbreRecordsetLectura(
        b, QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + b.tabla(p.tabla) + QStringLiteral(" WHERE RECNO = ?"),
        { recno });
    if (!rs || rs->vacio())
        return nullptr;
    rs->MoveFirst();
    return rs;
}

} // namespace

void frmPropi::busca()
{
    const QString tag = cmdBusca->property("Tag").toString();
    if (tag.isEmpty())
        return;
    // The tag of an address block ends in its number, taken from just after the name: "CdProvi2"
    // gives block 2 from position 7 and "CdPais3" gives block 3 from position 6. A tag without a
    // digit would give 0, which the three block searches refuse.
    if (tag == QLatin1String("CdFin"))
        buscaCuenta(false);
    else if (tag == QLatin1String("CdPro"))
        buscaCuenta(true);
    else if (tag.startsWith(QLatin1String("CdProvi")))
        buscaProvincia(tag.mid(7, 1).toInt());
    else if (tag.startsWith(QLatin1String("CdPais")))
        buscaPais(tag.mid(6, 1).toInt());
    else if (tag.startsWith(QLatin1String("CdMuni")))
        buscaMunicipio(tag.mid(6, 1).toInt());
}

void frmPropi::buscaCuenta(bool propietario)
{
    PeticionBusca p { Estado().ConexionDalVex, QStringLiteral("Cuenta"),
        QStringLiteral("Recno, CdCt, TxCt, CtaSgte, Nif "), QStringLiteral("CdCt") };
    // The owners of what was typed: "01" lists those of properties 010 to 019.
    const QString prefijo = propietario ? m_mayores.mayorPropietario + txtCdFin->text() : m_mayores.mayorFinca;
    p.condicion = empiezaPor(QStringLiteral("CdCt"));
    p.valores = { prefijo, prefijo };
    QLineEdit* c = propietario ? txtCdPro : txtCdFin;
    // The account is the ledger prefix of longTit4 characters, then three for the property and
    // three for the owner. If the prefix has 4, "4300012005" gives "012" from position 4 or "005"
    // from position 7.
    if (const auto rs = filaElegida(p, buscador(p), QStringLiteral("CdCt")))
        ponTexto(c, rs->texto(QStringLiteral("CdCt")).mid(m_mayores.longTit4 + (propietario ? 3 : 0), 3));
    c->setFocus(Qt::OtherFocusReason);
}

void frmPropi::buscaPais(int i)
{
    if (i < 1 || i > 3)
        return;
    const PeticionBusca p { Estado().ConexionVelmor, QStringLiteral("Paises"), QStringLiteral("Recno, CdPais, TxPais"),
        QStringLiteral("CdPais") };
    if (const auto rs = filaElegida(p, buscador(p), QStringLiteral("*")))
        ponTexto(txtCdPais[i], rs->texto(QStringLiteral("CdPais")));
    txtCdPais[i]->setFocus(Qt::OtherFocusReason);
    // The province name and the town follow the country.
    cambioProvincia(i);
    cambioMunicipio(i);
}

void frmPropi::buscaProvincia(int i)
{
    if (i < 1 || i > 3)
        return;
    PeticionBusca p { Estado().ConexionVelmor, QStringLiteral("Provincias"),
        QStringLiteral("Recno, CdPais, CdProvi, TxProvi"), QStringLiteral("CdProvi") };
    // With no country typed the condition stays unset, so the list is not narrowed by country.
    if (!txtCdPais[i]->text().isEmpty()) {
        p.condicion = QStringLiteral("CdPais = ?");
        p.valores = { txtCdPais[i]->text() };
    }
    if (const auto rs = filaElegida(p, buscador(p), QStringLiteral("CdProvi")))
        ponTexto(txtCdProvi[i], rs->texto(QStringLiteral("CdProvi")));
    txtCdProvi[i]->setFocus(Qt::OtherFocusReason);
}

void frmPropi::buscaMunicipio(int i)
{
    if (i < 1 || i > 3)
        return;
    if (txtCdProvi[i]->text().isEmpty()) {
        MuestraMensaje(QStringLiteral("Indicar Código de la Provincia"), vbInformation);
        txtCdProvi[i]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The test is whether the province exists under this country, not whether it has a name; one
    // with a null name still goes on to the town search.
    if (!LeeProvinciaPropi(txtCdPais[i]->text(), txtCdProvi[i]->text())) {
        MuestraMensaje(QStringLiteral("Código de Provincia INEXISTENTE en el Pais ") + txtCdPais[i]->text(), vbInformation);
        txtCdProvi[i]->setFocus(Qt::OtherFocusReason);
        return;
    }
    PeticionBusca p { Estado().ConexionVelmor, QStringLiteral("Municipios"),
        QStringLiteral("Recno,TxMuni,CdMuni,CdProvi,CdPais"), QStringLiteral("TxMuni") };
    p.condicion = QStringLiteral("CdPais = ? And CdProvi = ?");
    p.valores = { txtCdPais[i]->text().trimmed(), txtCdProvi[i]->text().trimmed() };
    const QString muni = txtCdMuni[i]->text().trimmed();
    if (!muni.isEmpty()) {
        // The two values go at the end of the list because their question marks come after those
        // of country and province.
        p.condicion += QStringLiteral(" And ") + empiezaPor(QStringLiteral("CdMuni"));
        p.valores << muni << muni;
    }
    if (const auto rs = filaElegida(p, buscador(p), QStringLiteral("*"))) {
        // The name is put in the box last, so it is the chosen row's name that stays even if
        // setting the codes runs a look-up that writes another one.
        const QString txMuni = rs->texto(QStringLiteral("TxMuni"));
        ponTexto(txtCdProvi[i], rs->texto(QStringLiteral("CdProvi")));
        ponTexto(txtCdMuni[i], rs->texto(QStringLiteral("CdMuni")));
        ponTexto(txtTxMuni[i], txMuni);
    }
    txtCdMuni[i]->setFocus(Qt::OtherFocusReason);
}

} // namespace velmor
