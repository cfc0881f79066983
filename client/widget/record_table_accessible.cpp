#include "widget/record_table_accessible.h"

QAccessibleInterface *recordTableAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("RecordTableView") && object && object->isWidgetType())
        return new RecordTableAccessible(static_cast<RecordTableView *>(object));
    return nullptr;
}
