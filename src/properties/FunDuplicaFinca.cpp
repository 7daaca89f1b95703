/*
 * Lists the record groups that a property's copy would take, counts them, and later writes the
 * copy. The group list carries table, base, filter and values from the count to the copy, and a
 * group counted as empty is left out of the copy. RellenaDuplicaFinca must therefore run before
 * DuplicaFinca, which takes its list. Inside the semaphore job, duplica reads the groups' source
 * rows and checks them for missing rows and owner or account clashes before the first write. One
 * Copia per group then looks up the target rows by key and updates or inserts them. The last write
 * gives the target its new settlement revision.
 */
#include "properties/FunDuplicaFinca.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "properties/RevisionLiq.h"
#include "properties/FunFinca.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

namespace velmor
{

namespace
{

using fincas::Filas;
using fincas::Preparada;

// Anything but the exact text "Kum" goes to the accounting connection, so a misspelt base name in
// a group would silently read and write the wrong database.
Base baseDe(const GrupoDuplica& g)
{
    return g.base == QLatin1String("Kum") ? Estado().DaoBaseKum : Estado().ConexionDalVex;
}

// Pads to at least three digits: 7 gives "007". A number of 1000 or more is not cut and comes out
// with four digits.
QString tresCifras(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// An owner code moved past the target's owners.
QString desplaza(const QVariant& cdPro, int desplazamiento)
{
    // With a shift of 12, owner "005" becomes "017". Text that is not a number counts as 0 and so
    // turns into the shift itself.
    return tresCifras(cdPro.toString().trimmed().toInt() + desplazamiento);
}

// The copy of one group: source rows, target key, fields set after the copy.
class Copia
{
public:
    // The data and the group are kept by reference, so both must outlive the object. In duplica
    // they belong to the caller and the copies die first.
    Copia(const DuplicacionFinca& d, const GrupoDuplica& g, int desplazamiento)
        : m_d(d)
        , m_g(g)
        , m_base(baseDe(g))
        , m_desplaza(desplazamiento)
    {
    }

    // The source rows; false with the error pending.
    bool lee()
    {
        // Ordering by the key fields makes the checks and the writes go through the rows in the
        // same order on each run, so the first clash reported is always the same one.
        return fincas::LeeFilas(m_base,
            QStringLiteral("SELECT * FROM ") + m_base.tabla(m_g.nombreTabla) + QStringLiteral(" WHERE ")
                + m_g.condicion + QStringLiteral(" ORDER BY ") + claves().join(QStringLiteral(", ")),
            m_g.valores, m_filas);
    }
    const Filas& filas() const { return m_filas; }

    // The message when the source rows are missing or too many; empty when fine.
    QString faltan() const
    {
        // The property and the section must have exactly one source row. Their target key is taken
        // whole from the window's data, so two source rows would be written to the same target
        // row, one over the other.
        const int n = int(m_filas.filas.size());
        const QString& s = m_d.cdFinOrigen;
        switch (m_g.tabla) {
        case TablaDuplica::Finca:
            if (n == 0)
                return QStringLiteral("La Finca ") + s + QStringLiteral(" HA DESAPARECIDO");
            if (n > 1)
                return QStringLiteral("Existe + de 1 Finca con Código ") + s;
            return {};
        case TablaDuplica::Secion:
            if (n == 0)
                return QStringLiteral("No Existe Sección ") + m_d.cdSeOrigen;
            if (n > 1)
                return QStringLiteral("Existe + de 1 Sección con Código ") + m_d.cdSeOrigen;
            return {};
        default:
            break;
        }
        // The remaining tables accept any number of rows from one up; only an empty result needs a
        // message, worded for its table.
        if (n > 0)
            return {};
        switch (m_g.tabla) {
        case TablaDuplica::Propi:
            return QStringLiteral("La Finca ") + s + QStringLiteral(" NO TIENE PROPIETARIOS");
        case TablaDuplica::Concpto:
            return QStringLiteral("La Finca ") + s + QStringLiteral(" NO TIENE CONCEPTOS");
        case TablaDuplica::TxDeCol:
            return QStringLiteral("La Finca ") + s + QStringLiteral(" NO TIENE TEXTOS DE COLUMNAS");
        case TablaDuplica::ParteProp:
            return QStringLiteral("Finca ") + s + QStringLiteral(": SIN COEFICIENTES DE PROPIETARIOS");
        default:
            return QStringLiteral("La Finca ") + s + QStringLiteral(" NO TIENE CUENTAS");
        }
    }

    // Key fields of the table.
    QStringList claves() const
    {
        // The order matters beyond the SQL: clave() returns its values in this order, and duplica
        // takes the last one as the target owner or account. CdPro must stay last for Propi, and
        // CdCt for Cuenta.
        switch (m_g.tabla) {
        case TablaDuplica::Finca:
            return { QStringLiteral("CdFin") };
        case TablaDuplica::Propi:
            return { QStringLiteral("CdFin"), QStringLiteral("CdPro") };
        case TablaDuplica::Concpto:
            return { QStringLiteral("CdFin"), QStringLiteral("CdCo") };
        case TablaDuplica::TxDeCol:
            return { QStringLiteral("CdFin"), QStringLiteral("CdCol") };
        case TablaDuplica::ParteProp:
            return { QStringLiteral("CdFin"), QStringLiteral("CdPro"), QStringLiteral("CdCol") };
        case TablaDuplica::Secion:
            return { QStringLiteral("CdSe") };
        case TablaDuplica::Cuenta:
            return { QStringLiteral("CdCt") };
        }
        return {};
    }

    // The fields a source row takes in the target (field name -> value).
    QVariantMap cambios(const QVariantList& fila) const
    {
        const auto v = [&](const char* campo) { return fila.value(m_filas.indice(QLatin1String(campo))); };
        const QString& t = m_d.cdFinDestino;
        switch (m_g.tabla) {
        case TablaDuplica::Finca:
            // The owner count and the fees come from the window, not from the source row. Blank or
            // unreadable text does not stop the copy: the count becomes 0 and the fees a default
            // Importe.
            return { { QStringLiteral("CdFin"), t }, { QStringLiteral("SeConFin"), m_d.cdSeDestino },
                { QStringLiteral("NdPropi"), qint32(m_d.ndPropDestino.trimmed().toInt()) },
                { QStringLiteral("ToHonor"),
                    QVariant::fromValue(LeeImporte(m_d.toHonorDestino).value_or(Importe())) } };
        case TablaDuplica::Propi:
        case TablaDuplica::ParteProp:
            // Owners and their coefficients go through the same shift, which keeps each copied
            // coefficient tied to its copied owner.
            return { { QStringLiteral("CdFin"), t },
                { QStringLiteral("CdPro"), desplaza(v("CdPro"), m_desplaza) } };
        case TablaDuplica::Concpto:
        case TablaDuplica::TxDeCol:
            return { { QStringLiteral("CdFin"), t } };
        case TablaDuplica::Secion:
            return { { QStringLiteral("CdSe"), m_d.cdSeDestino } };
        case TablaDuplica::Cuenta: {
            // The ledger title and the target code; an owner's account, its moved
            // number. Nothing after them is kept.
            const QString viejo = v("CdCt").toString();
            // If the title length were 4, account "4300012005" copied to property "020" with a
            // shift of 12 would give "4300" + "020" + "017" = "4300020017". An account outside the
            // owners' group would stop at "4300020".
            const int l = LongTit4Kum();
            QString nuevo = viejo.left(l) + t;
            // The owner number is read from the three characters that follow the title and a
            // three-character property code. The group's length filter guarantees that they are
            // there.
            if (m_g.subTabla == QLatin1String("Propi"))
                nuevo += desplaza(viejo.mid(l + 3, 3), m_desplaza);
            return { { QStringLiteral("CdCt"), nuevo } };
        }
        }
        return {};
    }

    // The progress text shows the codes of the source row, not the ones it takes in the target.
    QString avance(const QVariantList& fila) const
    {
        const auto v
            = [&](const char* campo) { return fila.value(m_filas.indice(QLatin1String(campo))).toString(); };
        switch (m_g.tabla) {
        case TablaDuplica::Finca:
            return QStringLiteral("Duplica Finca ") + v("CdFin");
        case TablaDuplica::Propi:
            return QStringLiteral("Duplica Propietario ") + v("CdFin") + u' ' + v("CdPro");
        case TablaDuplica::Concpto:
            return QStringLiteral("Duplica Concepto ") + v("CdCo");
        case TablaDuplica::TxDeCol:
            return QStringLiteral("Duplica TxDeCol ") + v("CdFin") + u' ' + v("CdCol");
        case TablaDuplica::ParteProp:
            return QStringLiteral("Duplica ParteProp ") + v("CdFin") + u' ' + v("CdPro") + u' ' + v("CdCol");
        case TablaDuplica::Secion:
            return QStringLiteral("Duplica Sección ") + v("CdSe");
        case TablaDuplica::Cuenta:
            return QStringLiteral("Duplica Cuenta ") + v("CdCt");
        }
        return {};
    }

    // The target row's values: every field but Recno, then the changed fields.
    QVariantList destino(const QVariantList& fila, QStringList& nombres) const
    {
        // Names and values are filled side by side, so position n of one belongs to position n of
        // the other. The statements built in copia() depend on that match.
        const QVariantMap c = cambios(fila);
        QVariantList r;
        nombres.clear();
        for (int i = 0; i < m_filas.campos.count(); ++i) {
            const QString n = m_filas.campos.fieldName(i);
            // Recno identifies the physical row. Copying it would carry the source's number into
            // the target; without it an updated row keeps its own and an inserted one does not
            // name it.
            if (fincas::EsRecno(n))
                continue;
            nombres << n;
            QVariant valor = fila.value(i);
            // The names are compared without regard to case because the database may report a
            // field in another case than the one written in cambios().
            for (auto k = c.cbegin(); k != c.cend(); ++k)
                if (k.key().compare(n, Qt::CaseInsensitive) == 0)
                    valor = k.value();
            r << valor;
        }
        return r;
    }

    // The target key of a source row.
    QVariantList clave(const QVariantList& fila) const
    {
        // Key fields that the copy does not change, such as CdCo or CdCol, come from the source
        // row; the others already have their target value. The result can be bound directly in
        // recnoDe().
        const QVariantMap c = cambios(fila);
        QVariantList r;
        for (const QString& k : claves())
            r << (c.contains(k) ? c.value(k) : fila.value(m_filas.indice(k)));
        return r;
    }

    // Recno of the target row with that key, null when there is none; nothing after
    // an error.
    std::optional<QVariant> recnoDe(const QVariantList& clave)
    {
        // The lookup is prepared on first use and kept, since it runs once per row, both in the
        // checks of duplica and again while writing.
        if (!m_busca) {
            QStringList cond;
            for (const QString& k : claves())
                cond << k + QStringLiteral(" = ?");
            m_busca = std::make_unique<Preparada>(m_base,
                QStringLiteral("SELECT RECNO FROM ") + m_base.tabla(m_g.nombreTabla) + QStringLiteral(" WHERE ")
                    + cond.join(QStringLiteral(" AND ")));
        }
        if (!m_busca->valida() || !m_busca->ejecuta(clave))
            return std::nullopt;
        // A null value means that no row has the key, which is different from the empty optional
        // of a failed query. Callers must test the optional first. Finishing the query frees its
        // cursor so that the statement can run again with the next key.
        const QVariant recno = m_busca->q().next() ? m_busca->q().value(0) : QVariant();
        m_busca->q().finish();
        return recno;
    }

    // A target key whose row is kept as the target has it.
    void salta(const QVariantList& clave) { m_salta.insert(unaClave(clave)); }

    // Writes every source row into the target; false with the error pending.
    bool copia(const Progreso& progreso)
    {
        // Without rows there is no first one to take the field names from, and nothing to write
        // either.
        if (m_filas.filas.isEmpty())
            return true;
        QStringList nombres;
        // This call is made for the names alone. They do not depend on the row, so one UPDATE and
        // one INSERT serve the whole group.
        destino(m_filas.filas.first(), nombres);
        QStringList asigna;
        for (const QString& n : nombres)
            asigna << n + QStringLiteral(" = ?");
        const QString tabla = m_base.tabla(m_g.nombreTabla);
        Preparada cambia(m_base,
            QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asigna.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE RECNO = ?"));
        Preparada anade(m_base,
            QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (")
                + QStringList(nombres.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')');
        // Both statements must prepare before the first row is written, although a group may end
        // up using just one of them.
        if (!cambia.valida() || !anade.valida())
            return false;
        for (const QVariantList& fila : m_filas.filas) {
            const QVariantList k = clave(fila);
            if (m_salta.contains(unaClave(k)))
                continue;
            if (progreso)
                progreso(avance(fila));
            // The target is looked up again for each row at the time of writing, so a row written
            // earlier in this same job is found and updated rather than inserted twice.
            const auto recno = recnoDe(k);
            if (!recno)
                return false;
            const QVariantList valores = destino(fila, nombres);
            // The values follow the order of the SET list, and Recno goes last because its "?"
            // closes the UPDATE. The INSERT takes the same values without it.
            if (!(recno->isNull() ? anade.ejecuta(valores) : cambia.ejecuta(valores + QVariantList { *recno })))
                return false;
        }
        return true;
    }

private:
    static QString unaClave(const QVariantList& clave)
    {
        // The separator is a control character that codes do not normally contain. Without it the
        // keys "1", "23" and "12", "3" would both join to "123" and be taken for the same one.
        QStringList r;
        for (const QVariant& v : clave)
            r << v.toString();
        return r.join(QChar(0x1f));
    }

    const DuplicacionFinca& m_d;
    const GrupoDuplica& m_g;
    Base m_base;
    int m_desplaza;
    Filas m_filas;
    QSet<QString> m_salta;
    std::unique_ptr<Preparada> m_busca;
};

// The owners' mark and the record count are left at their defaults; grupos() sets the first and
// RellenaDuplicaFinca the second.
GrupoDuplica grupo(TablaDuplica t, const QString& nombre, const QString& base, const QString& condicion,
    const QVariantList& valores, const QString& descripcion, const QString& viejo, const QString& nuevo)
{
    GrupoDuplica g;
    g.tabla = t;
    g.nombreTabla = nombre;
    g.base = base;
    g.condicion = condicion;
    g.valores = valores;
    g.descripcion = descripcion;
    g.codViejo = viejo;
    g.codNuevo = nuevo;
    return g;
}

// The order of the list is the order of the writes as well as that of the window: property,
// owners, concepts, column texts, coefficients and section, then the ledger accounts.
QList<GrupoDuplica> grupos(const DuplicacionFinca& d)
{
    const QString& s = d.cdFinOrigen;
    const QString& t = d.cdFinDestino;
    // Text for the window: target "020" with a shift of 12 reads "020 XXX+012". The codes written
    // to the tables are worked out in Copia::cambios, not from this text.
    const QString propios
        = t + QStringLiteral(" XXX+") + tresCifras(d.destinoNuevo ? 0 : DesplazamientoPropietarios(d));
    const QString porFinca = QStringLiteral("CdFin = ?");
    const QString kum = QStringLiteral("Kum");
    const QString dalvex = QStringLiteral("DalVex");
    QList<GrupoDuplica> r {
        grupo(TablaDuplica::Finca, QStringLiteral("Finca"), kum, porFinca, { s },
            QStringLiteral("Código Finca"), s, t),
        grupo(TablaDuplica::Propi, QStringLiteral("Propi"), kum, porFinca, { s },
            QStringLiteral("Nº de Propietarios"), s + QStringLiteral(" XXX"), propios),
        grupo(TablaDuplica::Concpto, QStringLiteral("Concpto"), kum, porFinca, { s },
            QStringLiteral("Conceptos Codificados de la Finca"), s + QStringLiteral(" XXX"),
            t + QStringLiteral(" XXX")),
        grupo(TablaDuplica::TxDeCol, QStringLiteral("TxDeCol"), kum, porFinca, { s },
            QStringLiteral("Nombres de Columnas de Finca"), s, t),
        grupo(TablaDuplica::ParteProp, QStringLiteral("ParteProp"), kum, porFinca, { s },
            QStringLiteral("Coef.por Columna de Propietarios"), s + QStringLiteral(" XXX"), propios),
        grupo(TablaDuplica::Secion, QStringLiteral("Secion"), dalvex, QStringLiteral("CdSe = ?"),
            { d.cdSeOrigen }, QStringLiteral("Sección Contable Finca"), d.cdSeOrigen, d.cdSeDestino),
    };
    const MayoresFinca& m = Mayores();
    const QList<std::pair<QString, QString>> cuentas {
        { m.MayorFinca, QStringLiteral("Cuenta Finca, Receptora de Gastos") },
        { m.MayorAdministrador, QStringLiteral("Cuenta del Administrador") },
        { m.MayorBancoFinca, QStringLiteral("Cuenta del Banco de la Finca") },
        { m.MayorClientes, QStringLiteral("Cuenta Cliente (O sea, la Finca)") },
        { m.MayorDescuadres, QStringLiteral("Cuenta Descuadre") },
        { m.MayorDeposito, QStringLiteral("Cuenta Deposito") },
        { m.MayorPropietario, QStringLiteral("Cuentas de Propietarios") },
        { m.MayorProvisionFondos, QStringLiteral("Cuenta Provisión de Fondos") },
        { m.MayorReservaLegal, QStringLiteral("Cuenta Reserva Legal") }
    };
    for (int i = 0; i < cuentas.size(); ++i) {
        const QString& p = cuentas.at(i).first;
        // Position 6 is MayorPropietario in the list above, counting from 0. Inserting or moving
        // an entry before it means changing this number too, or another ledger title would be
        // treated as the owners' accounts.
        const bool propi = i == 6;
        GrupoDuplica g = grupo(TablaDuplica::Cuenta, QStringLiteral("Cuenta"), dalvex,
            fincas::CondicionEmpieza(QStringLiteral("CdCt")), { fincas::PatronEmpieza(p + s) },
            cuentas.at(i).second, p + u' ' + s, p + u' ' + t);
        if (propi) {
            // Title, three characters of property and three of owner: only accounts of exactly
            // that length carry an owner number to shift. The length is added after the prefix
            // pattern because the values are bound in the order of their "?".
            g.condicion += QStringLiteral(" AND LENGTH(CdCt) = ?");
            g.valores << LongTit4Kum() + 6;
            g.subTabla = QStringLiteral("Propi");
            g.codViejo += QStringLiteral(" XXX");
            g.codNuevo = p + u' ' + propios;
        }
        r << g;
    }
    return r;
}

} // namespace

// Meant for display: the "?" marks stay unfilled and the table name goes without the base's
// qualification that the real queries add.
QString GrupoDuplica::sql() const
{
    return QStringLiteral("Select * from ") + nombreTabla + QStringLiteral(" Where ") + condicion;
}

int DesplazamientoPropietarios(const DuplicacionFinca& d)
{
    // With 30 owners in the target and 18 in the source the result is 12, so source owner 1
    // becomes 13 and 18 becomes 30. Blank text counts as 0.
    return d.ndPropDestino.trimmed().toInt() - d.ndPropOrigen.trimmed().toInt();
}

// The list is emptied at the start and again on an error, so the caller gets either the complete
// set of groups or none, not a partly counted one.
bool RellenaDuplicaFinca(const DuplicacionFinca& d, QList<GrupoDuplica>& r, const Progreso& progreso)
{
    r.clear();
    const auto avisa = [&](const QString& t) {
        if (progreso)
            progreso(t);
    };
    // Taken by copy because the count is written into the group before it joins the result.
    for (GrupoDuplica g : grupos(d)) {
        avisa(QStringLiteral("Busca ") + g.descripcion);
        const Base b = baseDe(g);
        bool ok = false;
        g.registros = ValorUnico(b,
            QStringLiteral("SELECT COUNT(*) FROM ") + b.tabla(g.nombreTabla) + QStringLiteral(" WHERE ")
                + g.condicion,
            g.valores, &ok)
                          .toInt();
        // A failed query and a count of zero both give 0; the flag is what tells them apart. Zero
        // is a normal answer and the group stays in the list.
        if (!ok) {
            MuestraErrorProducido();
            r.clear();
            return false;
        }
        avisa(g.registros > 0
                ? QStringLiteral("Encontrados ") + QString::number(g.registros) + u' ' + g.descripcion
                : QStringLiteral("No Existen ") + g.descripcion);
        r << g;
    }
    avisa(QStringLiteral("Fin Rellenado del Fichero Comodo"));
    return true;
}

namespace
{

// The copy inside the semaphore's transaction; false with the refusal in `s` or the
// error pending.
bool duplica(const DuplicacionFinca& d, const QList<GrupoDuplica>& grupos, const Progreso& progreso, SalidaTrabajo& s)
{
    // Leaves a refusal text and returns false. The other false returns leave the text unset, which
    // marks a database error instead.
    const auto para = [&s](const QString& mensaje) {
        s.rechazo = mensaje;
        return false;
    };
    const int desplazamiento = DesplazamientoPropietarios(d);
    const Base& kum = Estado().DaoBaseKum;
    const QString finca = kum.tabla(QStringLiteral("Finca"));
    // The target's revision before the copy: the one it gets is above it.
    bool ok = false;
    // It must be read before the copy, because the copied property row brings the source's RevLiq
    // with it and the target's own value would be lost. A target that does not exist yet gives 0.
    const qint64 revDestino = ValorUnico(kum,
        QStringLiteral("SELECT COALESCE(MAX(RevLiq), 0) FROM ") + finca + QStringLiteral(" WHERE CdFin = ?"),
        { d.cdFinDestino }, &ok)
                                  .toLongLong();
    if (!ok)
        return false;

    // Every source row and its target are known before anything is written.
    std::vector<std::unique_ptr<Copia>> copias;
    // The keys start with the table name, so an owner and an account with the same code do not
    // clash. The map spans all the groups because two ledger titles can reach the same account.
    QHash<QString, QString> origenDe; // target owner or account -> its source
    for (const GrupoDuplica& g : grupos) {
        if (g.registros <= 0)
            continue;
        auto c = std::make_unique<Copia>(d, g, desplazamiento);
        if (!c->lee())
            return false;
        // The rows are read again here, so records that vanished after the count stop the copy
        // instead of being left out silently.
        if (const QString m = c->faltan(); !m.isEmpty())
            return para(m);
        // The other tables need no clash check: their target rows may be overwritten, so they go
        // straight to the list of copies.
        if (g.tabla != TablaDuplica::Propi && g.tabla != TablaDuplica::Cuenta) {
            copias.push_back(std::move(c));
            continue;
        }
        const bool cuenta = g.tabla == TablaDuplica::Cuenta;
        const int campo = c->filas().indice(cuenta ? QStringLiteral("CdCt") : QStringLiteral("CdPro"));
        for (const QVariantList& fila : c->filas().filas) {
            const QVariantList k = c->clave(fila);
            const QString destino = k.constLast().toString();
            const QString origen = fila.value(campo).toString();
            const QString clave = g.nombreTabla + u' ' + destino;
            // Two different sources for one target would lose data, so the whole copy is refused.
            // The same source seen again is harmless: it is skipped here, and the group that met
            // it first writes it.
            if (const auto o = origenDe.constFind(clave); o != origenDe.cend()) {
                if (*o != origen)
                    return para((cuenta ? QStringLiteral("Las Cuentas ") : QStringLiteral("Los Propietarios "))
                        + *o + QStringLiteral(" y ") + origen
                        + (cuenta ? QStringLiteral(" irían a la misma Cuenta ")
                                  : QStringLiteral(" irían al mismo Propietario "))
                        + destino + QStringLiteral(": NO SE DUPLICA NADA"));
                c->salta(k); // the same account reached by two prefixes
                continue;
            }
            origenDe.insert(clave, origen);
            // A property account already there takes the source's data.
            if (cuenta && g.subTabla.isEmpty())
                continue;
            const auto recno = c->recnoDe(k);
            if (!recno)
                return false;
            // No row with that key means the code is free and the owner or account can be inserted
            // later.
            if (recno->isNull())
                continue;
            // An owner or an owner's account of the target is never written over.
            return para(cuenta ? QStringLiteral("Ya existe la Cuenta ") + destino
                        + QStringLiteral(" en Contabilidad: NO SE DUPLICA NADA")
                               : QStringLiteral("La Finca Destino ") + d.cdFinDestino
                        + QStringLiteral(" ya tiene el Propietario ") + destino
                        + QStringLiteral(": NO SE DUPLICA NADA"));
        }
        copias.push_back(std::move(c));
    }
    // Writing starts only after the loop above has accepted every group. The first failure ends
    // the job at once and leaves its error pending.
    for (const auto& c : copias)
        if (!c->copia(progreso))
            return false;
    // The target's masters and cycle changed: it gets a revision it never had, so that
    // a window of its settlement cycle opened before must open again.
    const auto revision = NuevaRevisionLiq(revDestino);
    // This comes after the copies because the property's row has just received the source's
    // revision; written earlier, the new one would be overwritten.
    if (!revision
        || !Ejecuta(kum, QStringLiteral("UPDATE ") + finca + QStringLiteral(" SET RevLiq = ? WHERE CdFin = ?"),
            { *revision, d.cdFinDestino }))
        return false;
    if (progreso)
        progreso(QStringLiteral("Guarda Datos en el Disco"));
    return true;
}

} // namespace

// The answer is true for the Hecho outcome alone, so a refusal, a database error and a semaphore
// that could not be taken all give false.
bool DuplicaFinca(const DuplicacionFinca& d, const QList<GrupoDuplica>& grupos, const Progreso& progreso,
    std::chrono::milliseconds espera)
{
    TrabajoSemaforo t;
    t.origen = QStringLiteral("DuplicaFinca");
    // The semaphore lives in the accounting base, although most of the groups are written to the
    // property base.
    t.semaforo = Estado().ConexionDalVex;
    t.espera = espera;
    t.sinSemaforo = QStringLiteral("No se ha podido poner el semaforo");
    // The job captures its surroundings by reference, so it may only run while this call is active
    // and must not be stored for later.
    t.trabajo = [&](SalidaTrabajo& s) { return duplica(d, grupos, progreso, s); };
    t.hecho = QStringLiteral("Fin del Proceso sin Detectar Errores");
    t.relojHastaElFin = true;
    return TrabajaBajoSemaforo(t) == FinTrabajo::Hecho;
}

} // namespace velmor
